// How long this process has been running, counted from its start as the
// system recorded it (before the loader and before main), so that a start-up
// figure includes everything the player waits through. In a browser: from
// the page's start.
#pragma once

namespace eng {

double SecondsSinceProcessStart();

}  // namespace eng
