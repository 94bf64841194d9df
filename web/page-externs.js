// Names the closure compiler must leave as they are in game.js: what the
// page (index.html), web/headless.js and the browser tests read or write by
// name across the compiled code's edge. Everything else it may rename.

/** @type {Object} */
var crNames = {};
// window.crossingRush: the figures and the tests read the frames as they go.
crNames.crossingRush;
crNames.frames;
crNames.cpuMs;
crNames.beforeGlMs;
crNames.worstMs;
crNames.engineMs;
crNames.firstFrameAt;
crNames.heapBytes;
crNames.races;
// The page's own hooks the game calls.
crNames.onCrossingRushError;
crNames.onCrossingRushFirstFrame;
crNames.onCrossingRushNotSaving;
// The touch phases are looked up by the event's type.
crNames.touchstart;
crNames.touchmove;
crNames.touchend;
crNames.touchcancel;
// Browser and node properties newer than the compiler's own list.
crNames.userActivation;
crNames.isActive;
crNames.exitCode;
crNames.CROSSING_RUSH_CWD;
crNames.capture;
crNames.passive;
crNames.root;
