// The page in headless chromium, driven like a phone: the menu with PLAY,
// a tap on it into the first race, the name typed through the phone's
// keyboard field, holding HOLD runs and lifting stops (a second finger does
// not), and the profile across a reload, broken entries included.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openPage, state, where, waitForControl, touch, tap, frames, player, buildWeb, waitFor } from './support.mjs';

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

test('the menu, PLAY, the name on the phone keyboard, holding HOLD with one finger and two', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(browser, server, '', context);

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
  assert.ok(g > 120 && g > r + 30 && g > b + 30, `PLAY is drawn green where the layout puts it: ${[r, g, b]}`);

  await tap(page, 'BtnStart');
  await tap(page, 'BtnCloseTut');
  await tap(page, 'InputName');
  // The tap focused the page's hidden field, as a phone's keyboard needs.
  assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'text-entry');
  // A frame between the keys, as a thumb types: a frame handles its text
  // before its Backspace.
  for (const k of ['R', 'o', 'w', 'a', 'x', 'Backspace', 'n']) {
    await page.keyboard.press(k);
    await frames(page, 2);
  }
  await tap(page, 'BtnConfirmName');
  let s = await waitForState(page, (st) => st.profile.name === 'Rowan');
  assert.equal(s.profile.name, 'Rowan');
  // Once the name is confirmed the game takes the focus back: the keyboard goes.
  await waitFor(page, () => document.activeElement.id !== 'text-entry', 5000);

  // The first race: after the count-down, holding HOLD runs.
  await waitForState(page, (st) => st.screens.includes('PanelCountDown'));
  await waitForState(page, (st) => !st.screens.includes('PanelCountDown'));
  const hold = await waitForControl(page, 'BtnControll');
  await touch(page, 'touchStart', [{ ...hold, id: 1 }]);
  s = await waitForState(page, (st) => player(st).charState === 'MOVE', 10000);

  // A second finger comes and goes: the first still holds, the run goes on.
  const other = { x: hold.x - 100, y: hold.y - 200, id: 2 };
  await touch(page, 'touchStart', [{ ...hold, id: 1 }, other]);
  await frames(page, 3);
  await touch(page, 'touchMove', [{ ...hold, id: 1 }]);  // finger 2 lifted
  await frames(page, 5);
  const before = player(await state(page)).distanceTravelled;
  await frames(page, 5);
  s = await state(page);
  assert.equal(player(s).charState, 'MOVE', 'a second finger lifting does not stop the run');
  assert.ok(player(s).distanceTravelled > before);

  await touch(page, 'touchEnd', []);
  s = await waitForState(page, (st) => player(st).charState === 'STOP', 10000);
  assert.equal(player(s).charState, 'STOP');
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

  // Entries edited by hand or cut short: each one alone starts fresh.
  await page.evaluate(() => {
    localStorage.setItem('crossing-rush:coin', 'i:12x');
    localStorage.setItem('crossing-rush:music', 'banana');
    localStorage.setItem('crossing-rush:level', 'i:99999999999');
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
  await context.close();
});
