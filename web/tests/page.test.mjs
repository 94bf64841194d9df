// The page in headless chromium, driven like a phone: the menu with PLAY,
// a tap on it into the first race, the name typed through the phone's
// keyboard field, holding HOLD runs and lifting stops (a second finger does
// not), and the profile across a reload, broken entries included.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openPage, state, where, waitForControl, touch, tap, frames, player, buildWeb, repo, waitFor } from './support.mjs';

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The colour of one CSS pixel of the page as the player sees it.
async function pixel(page, at, shotName) {
  const png = await page.screenshot({ encoding: 'base64' });
  if (shotName) {
    fs.mkdirSync(path.join(buildWeb, 'test-output'), { recursive: true });
    fs.writeFileSync(path.join(buildWeb, 'test-output', shotName), Buffer.from(png, 'base64'));
  }
  return page.evaluate(async (data, x, y) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const k = img.width / window.innerWidth;
    return Array.from(ctx.getImageData(Math.round(x * k), Math.round(y * k), 1, 1).data);
  }, png, at.x, at.y);
}

async function waitForState(page, pred, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await state(page);
    if (pred(s)) return s;
    if (Date.now() > end) throw new Error('state never came: ' + JSON.stringify({ screens: s.screens, racers: s.racers }));
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Holding HOLD runs; a second finger coming and going does not stop the run;
// lifting the first finger stops it. 'hurt' when traffic got in the way;
// either way no finger is left down.
async function holdWithOneFingerThenTwo(page) {
  const hold = await waitForControl(page, 'BtnControll');
  // A mouse resting on the button too (a laptop with a touch screen): a
  // touch must not also arrive as a mouse press there, or the second
  // finger's release would come as the mouse's and stop the run.
  await page.mouse.move(hold.x, hold.y);
  await touch(page, 'touchStart', [{ ...hold, id: 1 }]);
  let s = await waitForState(page, (st) => ['MOVE', 'HURT'].includes(player(st).charState), 10000);
  if (player(s).charState === 'HURT') {
    await touch(page, 'touchEnd', []);
    return 'hurt';
  }

  const other = { x: hold.x - 100, y: hold.y - 200, id: 2 };
  await touch(page, 'touchStart', [{ ...hold, id: 1 }, other]);
  await frames(page, 1);
  await touch(page, 'touchMove', [{ ...hold, id: 1 }]);  // finger 2 lifted
  await frames(page, 1);
  const before = player(await state(page)).distanceTravelled;
  await frames(page, 2);
  s = await state(page);
  if (player(s).charState === 'HURT') {
    await touch(page, 'touchEnd', []);
    return 'hurt';
  }
  assert.equal(player(s).charState, 'MOVE', 'a second finger lifting does not stop the run');
  assert.ok(player(s).distanceTravelled > before);

  await touch(page, 'touchEnd', []);
  s = await waitForState(page, (st) => ['STOP', 'HURT'].includes(player(st).charState), 10000);
  if (player(s).charState === 'HURT') return 'hurt';
  assert.equal(player(s).charState, 'STOP', 'lifting the finger stops the run');
  return 'ok';
}

test('the menu, PLAY, the name on the phone keyboard, holding HOLD with one finger and two', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(browser, server, '?seed=7', context);

  // The canvas fills the portrait viewport at twice its CSS size (the
  // device's ratio of 3 is capped at 2).
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  assert.equal(size.cssH, 640);
  assert.equal(size.h, 1280);
  assert.equal(size.w, Math.round(size.cssW * 2));

  const play = await waitForControl(page, 'BtnStart');
  assert.ok(play.y > 320, `PLAY sits in the lower half: ${JSON.stringify(play)}`);
  const [r, g, b] = await pixel(page, play, 'menu.png');
  assert.ok(g > 120 && g > r + 60 && g > b + 60, `PLAY is drawn green where the layout puts it: ${[r, g, b]}`);
  // ... and it is the button there, not the grass around it.
  const grass = await pixel(page, { x: 12, y: play.y });
  assert.ok(grass[0] > r + 30, `the grass beside PLAY is another green: ${grass} vs ${[r, g, b]}`);

  // A browser lets sound start only inside a tap: the page sets no sound up
  // before one (it would only delay the first picture); the first touch's
  // end opens it, playing the menu's music that was already on the books.
  const audio = () => page.evaluate(() => (Module.crAudioContexts ? Module.crAudioContexts() : []).map((c) => c.state));
  assert.deepEqual(await audio(), [], 'no sound device before the first tap');

  // A touch is only a touch: with the mouse resting on PLAY, a finger on the
  // grass presses nothing (GLFW alone would also take it for a mouse click).
  const menu = (await state(page)).screens;
  await page.mouse.move(play.x, play.y);
  await touch(page, 'touchStart', [{ x: 12, y: play.y, id: 1 }]);
  await frames(page, 2);
  await touch(page, 'touchEnd', []);
  await frames(page, 5);
  assert.deepEqual((await state(page)).screens, menu, 'a touch on the grass stays on the menu');
  await waitFor(page, () => Module.crAudioContexts && Module.crAudioContexts().length === 1 &&
    Module.crAudioContexts().every((c) => c.state === 'running'), 5000);
  assert.ok(await page.evaluate(() => Module.crAudioPlaying()) >= 1, 'the menu music plays on the opened device');

  await tap(page, 'BtnStart');
  await tap(page, 'BtnCloseTut');
  // A quick tap, press and release between two frames, as a thumb does.
  const field = await waitForControl(page, 'InputName');
  await touch(page, 'touchStart', [{ ...field, id: 1 }]);
  await touch(page, 'touchEnd', []);
  await frames(page, 3);
  // The tap focused the page's hidden field, as a phone's keyboard needs.
  assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'text-entry');
  // A frame between the keys, as a thumb types: a frame handles its text
  // before its Backspace.
  for (const k of ['R', 'o', 'w', 'a', 'x', 'Backspace', 'n']) {
    await page.keyboard.press(k);
    await frames(page, 2);
  }
  await tap(page, 'BtnConfirmName');
  const named = await waitForState(page, (st) => st.profile.name === 'Rowan');
  assert.equal(named.profile.name, 'Rowan');
  // Once the name is confirmed the game takes the focus back: the keyboard goes.
  await waitFor(page, () => document.activeElement.id !== 'text-entry', 5000);

  // The first race: after the count-down, holding HOLD runs.
  await waitForState(page, (st) => st.screens.includes('PanelCountDown'));
  await waitForState(page, (st) => !st.screens.includes('PanelCountDown'));
  // Traffic can knock the runner down in the middle (HURT, back to the last
  // checkpoint): that says nothing of the fingers, so the hold starts again.
  for (let attempt = 1; ; ++attempt) {
    const outcome = await holdWithOneFingerThenTwo(page);
    if (outcome === 'ok') break;
    assert.ok(attempt < 5, 'knocked down by traffic on every attempt');
    console.log(`# attempt ${attempt}: knocked down by traffic, holding again`);
    await tap(page, 'BtnControll');  // shown again at the checkpoint; a tap stands the runner up
    await waitForState(page, (st) => player(st).charState === 'STOP', 10000);
  }
  let s = await state(page);

  // The page losing focus pauses the race, as an unfocused window does.
  assert.notEqual(s.gameTimeScale, 0);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  s = await waitForState(page, (st) => st.gameTimeScale === 0, 5000);
  assert.equal(s.gameTimeScale, 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a reload keeps the profile, and a broken entry starts fresh without losing the rest', async () => {
  const context = await browser.createBrowserContext();
  let page = await openPage(browser, server, '', context);
  await tap(page, 'BtnStart');
  await tap(page, 'BtnCloseTut');
  await tap(page, 'InputName');
  await page.keyboard.type('Ada');
  await tap(page, 'BtnConfirmName');
  const saved = (await waitForState(page, (st) => st.profile.name === 'Ada')).profile;

  await page.reload();
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  assert.deepEqual((await state(page)).profile, saved, 'the reloaded page has the same profile');

  // A page cannot quit: the back key (Escape, the browser's back button)
  // never offers to. Over a screen the back button stays on the page; from
  // the bare menu it leaves it, and the page put no second entry to refill.
  const url = page.url();
  await page.keyboard.press('Escape');
  await frames(page, 5);
  assert.ok(!(await state(page)).screens.includes('PopUpQuit'));
  await tap(page, 'BtnHowToPlay');
  await waitForState(page, (st) => st.screens.length > 1);
  await page.evaluate(() => history.back());
  await frames(page, 5);
  assert.equal(page.url(), url, 'back over a screen stays');
  await page.reload();
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);

  // Entries edited by hand or cut short: each one alone starts fresh.
  await page.evaluate(() => {
    localStorage.setItem('crossing-rush:coin', 'i:12x');
    localStorage.setItem('crossing-rush:music', 'banana');
    localStorage.setItem('crossing-rush:level', 'i:1e3');
  });
  await page.reload();
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  const fresh = (await state(page)).profile;
  assert.equal(fresh.name, 'Ada', 'the name survives its neighbours being broken');
  assert.equal(fresh.coin ?? 0, 0);
  assert.equal(fresh.level ?? 0, 0);
  assert.notEqual(await page.evaluate(() => localStorage.getItem('crossing-rush:coin')), 'i:12x');
  for (const [key, value] of Object.entries(saved)) {
    if (!['coin', 'music', 'level'].includes(key)) assert.deepEqual(fresh[key], value, key);
  }
  assert.deepEqual(page.errors, []);

  // From the bare menu the back button leaves the page for the one before.
  const before = `http://127.0.0.1:${server.address().port}/elsewhere`;
  await page.goto(before);
  await page.goto(url);
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  await page.evaluate(() => history.back());
  for (const end = Date.now() + 10000; page.url() !== before && Date.now() < end;) await new Promise((r) => setTimeout(r, 50));
  assert.equal(page.url(), before);
  await context.close();
});

test('on a desktop browser the mouse and the keyboard play: a click on PLAY leaves the menu, the name is typed', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport({ width: 900, height: 700, deviceScaleFactor: 1 });
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/?seed=7`);
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  const menu = (await state(page)).screens;
  const play = await waitForControl(page, 'BtnStart');
  await page.mouse.click(play.x, play.y);
  await frames(page, 3);
  assert.notDeepEqual((await state(page)).screens, menu, 'the click left the menu');
  assert.ok(await where(page, 'BtnCloseTut'), 'the tutorial shows');
  // No phone keyboard here: the keys reach the game from the window, a
  // held Backspace deleting once a repeat.
  const click = async (name) => {
    const at = await waitForControl(page, name);
    await page.mouse.click(at.x, at.y);
    await frames(page, 3);
  };
  await click('BtnCloseTut');
  await click('InputName');
  for (const k of ['M', 'o', 'x', 'Backspace', 'Backspace', 'i', 'x', 'y']) {
    await page.keyboard.press(k);
    await frames(page, 2);
  }
  await page.keyboard.down('Backspace');
  await frames(page, 2);
  await page.keyboard.down('Backspace');  // held: the browser's repeat
  await frames(page, 2);
  await page.keyboard.up('Backspace');
  await page.keyboard.type('a');
  await frames(page, 2);
  await click('BtnConfirmName');
  await waitForState(page, (st) => st.profile.name === 'Mia', 10000);
  assert.deepEqual(errors, []);
  await context.close();
});

// Whatever is in storage, the rest of the profile survives it: a NUL in a
// value, text the browser holds that is no UTF-16 (a lone surrogate) and
// numbers out of range read as the native store reads them, and a reload
// writes none of them back damaged.
test('any character in a stored value survives, and out-of-range numbers read as the native build reads them', async () => {
  const context = await browser.createBrowserContext();
  let page = await openPage(browser, server, '', context);
  await page.evaluate(() => {
    localStorage.setItem('crossing-rush:name', 't:A\u0000da\u{1F3C1}');
    localStorage.setItem('crossing-rush:c3', 't:x\uD800y');
    localStorage.setItem('crossing-rush:coin', 'i:99999999999');
    localStorage.setItem('crossing-rush:sound', 'f:7.5');
    localStorage.setItem('crossing-rush:hat', 'i:999');
  });
  const before = (await state(page)).profile;
  for (let round = 0; round < 2; ++round) {
    await page.reload();
    await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
    const p = (await state(page)).profile;
    assert.equal(p.name, 'A\u0000da\u{1F3C1}', 'a NUL and an emoji stay in the name');
    assert.equal(p.c3, 'x\uFFFDy', 'a lone surrogate reads as U+FFFD');
    assert.equal(p.coin, 2147483647, 'beyond 32 bits saturates, as the native store reads it');
    assert.equal(p.sound, 7.5);
    assert.equal(p.hat, 999);
    for (const [key, value] of Object.entries(before))
      if (!['name', 'c3', 'coin', 'sound', 'hat'].includes(key)) assert.deepEqual(p[key], value, key);
  }
  // The game still plays on these values (the volume plays at most 1).
  assert.ok((await state(page)).audio.effectsVolume <= 1, JSON.stringify((await state(page)).audio));
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A first launch is one group of writes: a page closed after its first
// stored entry keeps all of the defaults, never half of them.
test('a first launch cut short after its first write keeps every default', async () => {
  const full = await (async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(browser, server, '', context);
    const p = (await state(page)).profile;
    await context.close();
    return p;
  })();
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  // The tab dies after one write: storage takes that one and no other.
  await page.evaluateOnNewDocument(() => {
    if (sessionStorage.getItem('cut')) return;
    const set = Storage.prototype.setItem;
    let writes = 0;
    Storage.prototype.setItem = function (k, v) {
      if (this === localStorage && k.startsWith('crossing-rush:') && !k.endsWith('~probe') && writes++ > 0)
        throw new DOMException('the tab is gone', 'QuotaExceededError');
      return set.call(this, k, v);
    };
    sessionStorage.setItem('cut', '1');
  });
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/`);
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  // Storage refused the rest: the page says that progress is not being saved.
  assert.equal(await page.$eval('#not-saving', (e) => e.dataset.said), '1');
  await page.reload();
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  assert.deepEqual((await state(page)).profile, full, 'the reload finished the first launch');
  assert.equal(await page.evaluate(() => localStorage.getItem('crossing-rush:~batch')), null);
  await context.close();
});

// Held sideways the game fills the screen as the window build does, its
// controls on the canvas; a full-screen button waits for the player.
test('held sideways the page is the whole screen and the menu is on it', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/`);
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  await frames(page, 3);
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.clientWidth, h: c.clientHeight, fw: c.width, fh: c.height };
  });
  assert.deepEqual([box.w, box.h], [844, 390]);
  assert.deepEqual([box.fw, box.fh], [844 * 2, 390 * 2]);
  for (const name of ['BtnStart', 'BtnSettings', 'BtnShop']) {
    const at = await waitForControl(page, name);
    assert.ok(at.x > 0 && at.x < 844 && at.y > 0 && at.y < 390, `${name} on the screen: ${JSON.stringify(at)}`);
  }
  // The first tap asks for full screen; once there, the button goes.
  page.cdp = await page.createCDPSession();
  assert.equal(await page.$eval('#fullscreen', (b) => getComputedStyle(b).display), 'block');
  await touch(page, 'touchStart', [{ x: 20, y: 380, id: 1 }]);
  await touch(page, 'touchEnd', []);
  await waitFor(page, () => document.fullscreenElement === document.documentElement, 5000);
  await waitFor(page, () => getComputedStyle(document.getElementById('fullscreen')).display === 'none', 5000);
  await context.close();
});

// Storage that refuses every write: the game plays on, and says once that
// progress is not being saved.
test('blocked storage is said once and the game plays on', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = function () { throw new DOMException('blocked', 'SecurityError'); };
  });
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/`);
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  const s = await state(page);
  assert.equal(await page.$eval('#not-saving', (e) => e.dataset.said), '1');
  assert.deepEqual(s.screens, ['PanelStartGame']);
  assert.equal(s.log.filter((l) => /progress is not being saved/.test(l)).length, 1);
  await context.close();
});

// RATE opens the store page in a tab cut off from the game (no opener, no
// referrer), at the address the settings hold, and only while the browser
// counts a press as the player's: a press it does not count keeps the address
// for the player's next one. The pilot plays two races (the prompt comes on
// the second, the first one a reload of the race brings) and would answer
// LATER, so before the first frame that shows RATE a touch from the page's
// script, which the browser does not count as the player's, presses it.
test('RATE opens the store page in a new tab without opener or referrer, on the player\'s press', async () => {
  const settings = JSON.parse(fs.readFileSync(path.join(repo, 'content', 'data', 'settings.json'), 'utf8'));
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.evaluateOnNewDocument(() => {
    window.crOpened = [];
    window.open = (...args) => {
      window.crOpened.push(args);
      return null;
    };
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (frame) => raf((t) => {
      if (!window.crRatePressed && window.Module && Module.calledRun) {
        const at = Module.ccall('cr_web_where', 'string', ['string'], ['BtnRate']);
        if (at) {
          const [x, y] = at.split(' ').map(Number);
          const types = ['number', 'number', 'number', 'number'];
          Module.ccall('cr_web_touch', null, types, [0, 9, x, y]);
          Module.ccall('cr_web_touch', null, types, [2, 9, x, y]);
          window.crRatePressed = true;
        }
      }
      frame(t);
    });
  });
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/?autoplay&races=2&seed=7`);
  await waitFor(page, () => window.crRatePressed === true, 240000);
  await frames(page, 3);
  const untapped = await page.evaluate(() => window.crOpened.length);
  assert.equal(untapped, 0, 'a press the browser does not count as the player\'s opens no tab');

  // The player's next press, anywhere, opens it (a click: headless chromium
  // counts a dispatched touch as the player's only once its end is handled).
  await page.mouse.click(20, 600);
  await waitFor(page, () => window.crOpened.length > 0, 5000);
  const opened = await page.evaluate(() => window.crOpened);
  assert.equal(opened.length, 1, JSON.stringify(opened));
  const [address, target, features] = opened[0];
  assert.ok(settings.storePagePrefix.startsWith('https://'));
  assert.ok(address.startsWith(settings.storePagePrefix), address);
  assert.equal(new URL(address).protocol, 'https:');
  assert.equal(target, '_blank');
  assert.deepEqual(features.split(',').map((f) => f.trim()).sort(), ['noopener', 'noreferrer']);
  assert.deepEqual(errors, []);
  await context.close();
});

// A phone with a notch and a home bar: the page's canvas stays inside the
// safe area, and so does every control laid on it, the top row and HOLD
// included. The `layout` of the state line is in canvas units, y upwards.
async function cssRects(page, layout) {
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, fbW: c.width, fbH: c.height };
  });
  const scale = Math.min(box.fbW / 1080, box.fbH / 1920);
  const canvasHeight = Math.max(1920, box.fbH / scale);
  const k = scale * box.width / box.fbW;  // CSS pixels per canvas unit
  const out = {};
  for (const [name, r] of Object.entries(layout)) {
    if (!Array.isArray(r)) continue;
    const [x, y, w, h] = r;
    out[name] = { left: box.left + x * k, top: box.top + (canvasHeight - y - h) * k, right: box.left + (x + w) * k,
      bottom: box.top + (canvasHeight - y) * k };
  }
  return { box, rects: out };
}

test('the canvas, the top controls and HOLD keep clear of the notch and the home bar', async () => {
  for (const phone of [
    { width: 390, height: 844, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
    { width: 844, height: 390, insets: { top: 0, bottom: 21, left: 47, right: 47 } }]) {
    const { width, height, insets } = phone;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.cdp = await page.createCDPSession();
    await page.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
    await frames(page, 2);
    const safe = { left: insets.left, top: insets.top, right: width - insets.right, bottom: height - insets.bottom };
    const within = (name, r) => {
      const slack = 0.5;
      assert.ok(r.left >= safe.left - slack && r.top >= safe.top - slack && r.right <= safe.right + slack &&
        r.bottom <= safe.bottom + slack, `${width}x${height}: ${name} ${JSON.stringify(r)} outside ${JSON.stringify(safe)}`);
    };
    const menu = await cssRects(page, (await state(page)).layout);
    within('the canvas', { left: menu.box.left, top: menu.box.top, right: menu.box.left + menu.box.width,
      bottom: menu.box.top + menu.box.height });
    assert.ok(Math.abs(menu.box.width - (safe.right - safe.left)) < 1 && Math.abs(menu.box.height - (safe.bottom - safe.top)) < 1,
      `the canvas fills the safe area: ${JSON.stringify(menu.box)}`);
    for (const name of ['BtnSettings', 'TxtMenuCoin', 'BtnStart']) within(name, menu.rects[name]);
    const full = await page.$eval('#fullscreen', (b) => {
      const r = b.getBoundingClientRect();
      const top = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, pressable: b.contains(top) };
    });
    within('the full-screen button', full);
    assert.ok(full.pressable, 'the full-screen button lies above the game, where a finger reaches it');

    await tap(page, 'BtnStart');
    await tap(page, 'BtnCloseTut');
    await tap(page, 'InputName');
    await page.keyboard.type('Ada');
    await tap(page, 'BtnConfirmName');
    const race = await waitForState(page, (st) => st.layout.BtnControll && st.layout.BtnPause);
    const inRace = await cssRects(page, race.layout);
    for (const name of ['BtnControll', 'BtnPause', 'TxtLevel']) within(name, inRace.rects[name]);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

// A browser without WebGL 2, or with it switched off (no context to be had),
// says so in words instead of a blank page or the engine's error.
test('without WebGL 2 the page says what the game needs', async () => {
  for (const [how, takeAway] of [
    ['no WebGL 2 at all', () => { delete window.WebGL2RenderingContext; }],
    ['WebGL 2 switched off', () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    }]]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(takeAway);
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('#message', { visible: true, timeout: 30000 });
    assert.match(await page.$eval('#message', (m) => m.textContent), /needs WebGL 2/, how);
    await context.close();
  }
});
