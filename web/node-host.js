// Only in the build for node (web/headless.js): the bundle read from beside
// it and written into the glue's file system, the host's files under /host
// with the working folder the one node was started in (headless.js passes it
// on), so the command line's relative paths mean what they mean to the
// native game, and the exit code.
Module['crBundle'] = require('fs').readFileSync('game.data');
// Called first thing in main, when web/unpack-data.js has unpacked the
// bundle: its files where the C library finds them, then the host's.
Module['crMountHost'] = function () {
  Module['crFiles'].forEach(function (file, name) {
    FS.mkdirTree(name.slice(0, name.lastIndexOf('/')));
    FS.writeFile(name, file);
  });
  FS.mkdir('/host');
  FS.mount(NODEFS, { root: '/' }, '/host');
  FS.chdir('/host' + (process.env['CROSSING_RUSH_CWD'] || process.cwd()));
};
Module['crSetExitCode'] = function (code) { process['exitCode'] = code; };
