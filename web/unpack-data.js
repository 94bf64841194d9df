// Unpacks the content bundle (web/pack-data.mjs) before the game starts:
// the page hands over the bytes it fetched (Module.crBundle), as
// web/node-host.js does under node. Each file goes into Module.crFiles under
// /game, where the page's build reads it (platform/core/BundleFiles.cpp);
// under node, web/node-host.js writes them into the glue's file system.
// Compiled with the glue (--pre-js), so it shares its names.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var bytes = Module['crBundle'];
  var broken = function (why) { abort('game.data is not a bundle of this game: ' + why); };
  // The atlas's pixel rows came woven in pairs: each row back in its place.
  var unpairRows = function (file) {
    var head = new DataView(file.buffer, file.byteOffset, Math.min(file.length, 16));
    var width = file.length >= 16 ? head.getInt32(8, true) : 0;
    var height = file.length >= 16 ? head.getInt32(12, true) : 0;
    if (width <= 0 || height <= 0 || height % 2 || 16 + width * height > file.length) broken('an atlas without room for its pixels');
    var out = file.slice();
    var from = 16;
    for (var y = 0; y < height; y += 2)
      for (var x = 0; x < width; ++x) {
        out[16 + y * width + x] = file[from++];
        out[16 + (y + 1) * width + x] = file[from++];
      }
    return out;
  };
  if (!bytes) broken('nothing was downloaded');
  bytes = new Uint8Array(bytes.buffer || bytes, bytes.byteOffset || 0, bytes.byteLength);
  if (bytes.length < 4) broken('too short');
  var length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
  var index;
  try {
    index = JSON.parse(UTF8ArrayToString(bytes, 4, length));
  } catch (e) {}
  if (!Array.isArray(index)) broken('no index');
  var at = 4 + length;
  var files = new Map();
  index.forEach(function (entry) {
    var file = bytes.subarray(at, at + entry[1]);
    files.set('/game/' + entry[0], entry[2] ? unpairRows(file) : file);
    at += entry[1];
  });
  if (at !== bytes.length) broken('its index counts ' + at + ' bytes of ' + bytes.length);
  Module['crFiles'] = files;
  delete Module['crBundle'];
});
