#include "runners/AnimationFinish.h"

#include "platform/core/Log.h"

void AnimationFinish::OnStateExit(eng::Animator&) { eng::Log("Finish animation !!!"); }
