// Only in the build for node (web/headless.js): the bundle read from beside
// it, the host's files under /host with the working folder the one node was
// started in (headless.js passes it on), so the command line's relative
// paths mean what they mean to the native game, and the exit code.
Module['crBundle'] = require('fs').readFileSync('game.data');
Module['crMountHost'] = function () {
  FS.mkdir('/host');
  FS.mount(NODEFS, { root: '/' }, '/host');
  FS.chdir('/host' + (process.env['CROSSING_RUSH_CWD'] || process.cwd()));
};
Module['crSetExitCode'] = function (code) { process['exitCode'] = code; };
