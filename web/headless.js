// The web build run headless under node, with the native game's command line:
//   node --no-experimental-fetch build-web/headless.js --headless --script FILE --seed N
// It runs game-node.js, the game linked for node (the page's game.js has no
// node file system); the bundle loads from beside this file, the game's own
// paths stay relative to the folder node was started in.
'use strict';
process.env.CROSSING_RUSH_CWD = process.cwd();
process.chdir(__dirname);
require('./game-node.js');
