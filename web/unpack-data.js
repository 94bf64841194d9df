// Puts the content bundle (web/pack-data.mjs) into the game's file system
// under /game before the game starts: the page hands over the bytes it
// fetched (Module.crBundle), the headless runner under node reads game.data
// from beside it. Compiled with the glue (--pre-js), so it shares its names.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var bytes = Module['crBundle'];
  if (!bytes && ENVIRONMENT_IS_NODE) bytes = require('fs').readFileSync('game.data');
  var broken = function (why) { abort('game.data is not a bundle of this game: ' + why); };
  if (!bytes) broken('nothing was downloaded');
  bytes = new Uint8Array(bytes.buffer || bytes, bytes.byteOffset || 0, bytes.byteLength);
  if (bytes.length < 4) broken('too short');
  var length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
  var index;
  try { index = JSON.parse(UTF8ArrayToString(bytes, 4, length)); } catch (e) { broken('no index'); }
  var at = 4 + length;
  index.forEach(function (entry) {
    var name = '/game/' + entry[0];
    FS.mkdirTree(name.slice(0, name.lastIndexOf('/')));
    FS.writeFile(name, bytes.subarray(at, at + entry[1]));
    at += entry[1];
  });
  if (at !== bytes.length) broken('its index counts ' + at + ' bytes of ' + bytes.length);
  delete Module['crBundle'];
});
