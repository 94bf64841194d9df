/*
 * Writes one log line when the animation state is left.
 */
#include "runners/AnimationFinish.h"

#include "platform/core/Log.h"

void AnimationFinish::OnStateLeft(eng::AnimPlayer&) { eng::Log("Finish animation !!!"); }
