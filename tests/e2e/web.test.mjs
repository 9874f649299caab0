// The web bundle in a phone-sized chromium: the game draws frames, a touch
// reaches it at the right framebuffer pixel, the mute button round-trips, the
// canvas follows a turn to landscape, a lost GL context comes back, the page
// installs as an app, and its service worker starts the game again with the
// server gone.
//
// Needs the bundle built (tools/e2e builds it). PELMORA_WEB_DIR names another
// bundle folder; CHROMIUM another browser.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serveFolder } from "./static_server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "..", "..");
const webDir = path.resolve(process.env.PELMORA_WEB_DIR || path.join(repo, "build", "web"));
const shotDir = path.join(repo, "build", "e2e");
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
const CLEAR = [243, 220, 180];  // the colour the renderer clears to, before anything is drawn
// A point of the sky above the first tutorial page: the game stands still
// under the page, so this pixel is the same in every first launch.
const SKY = [390, 200];
const WAIT = 60_000;            // software GL in a headless browser starts slowly

async function framesPast(page, count) {
  await page.waitForFunction((n) => window.pelmora && window.pelmora.frames > n, count, { timeout: WAIT });
}

async function pixelAt(page, x, y) {
  await page.evaluate(([px, py]) => { window.pelmora.pixel = null; window.pelmora.probe = { x: px, y: py }; }, [x, y]);
  await page.waitForFunction(() => window.pelmora.pixel !== null, null, { timeout: WAIT });
  return page.evaluate(() => window.pelmora.pixel);
}

function assertNear(actual, expected, tolerance, what) {
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual}, expected ${expected} ± ${tolerance}`);
}

test("the web bundle plays on a phone", { timeout: 5 * WAIT }, async (t) => {
  assert.ok(existsSync(path.join(webDir, "index.html")), `no bundle in ${webDir}: run tools/web build`);
  mkdirSync(shotDir, { recursive: true });
  const server = await serveFolder(webDir);
  // A profile of its own rather than an incognito context: chromium offers no
  // installation from incognito.
  const profile = mkdtempSync(path.join(os.tmpdir(), "pelmora-e2e-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run"],
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  t.after(async () => {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });

  await page.goto(server.url);
  let sky = null;  // the sky pixel of the first frames, for the later checks

  await t.test("draws frames into the whole canvas", async () => {
    await framesPast(page, 5);
    const state = await page.evaluate(() => window.pelmora);
    assert.equal(state.failed, null);
    // Device pixels, at most two per CSS pixel.
    assert.deepEqual([state.size.width, state.size.height], [780, 1688]);
    // The world and the page over it, not the bare clear colour: the corners,
    // the centre and the sky differ from it and from one another.
    const seen = [];
    for (const [x, y] of [[390, 844], [2, 2], [777, 1685], SKY]) {
      const [r, g, b, a] = await pixelAt(page, x, y);
      assert.equal(a, 255);
      assert.ok(CLEAR.some((c, i) => Math.abs([r, g, b][i] - c) > 8), `only the clear colour at ${x},${y}`);
      seen.push(`${r},${g},${b}`);
    }
    assert.ok(new Set(seen).size >= 3, `a flat frame: ${seen.join(" ")}`);
    sky = (await pixelAt(page, ...SKY)).slice(0, 3);
    await page.screenshot({ path: path.join(shotDir, "phone-portrait.png") });
  });

  await t.test("a touch reaches the game at its framebuffer pixel", async () => {
    const before = await page.evaluate(() => ({ ...window.pelmora.pointers }));
    await page.touchscreen.tap(100, 700);
    await page.waitForFunction((n) => window.pelmora.pointers.up > n, before.up, { timeout: WAIT });
    const state = await page.evaluate(() => window.pelmora);
    assert.equal(state.pointers.down, before.down + 1);
    assert.equal(state.lastPointer.kind, "up");
    // 100 CSS pixels from the left, 700 from the top of 844, at two pixels each, from the bottom left.
    assertNear(state.lastPointer.x, 200, 1, "x");
    assertNear(state.lastPointer.y, (844 - 700) * 2, 1, "y");
  });

  await t.test("the mute button toggles the game's sound", async () => {
    const mute = page.locator("#mute");
    assert.equal(await mute.getAttribute("aria-pressed"), "false");
    await mute.tap();
    await page.waitForFunction(() => document.getElementById("mute").getAttribute("aria-pressed") === "true",
                               null, { timeout: WAIT });
    await mute.tap();
    await page.waitForFunction(() => document.getElementById("mute").getAttribute("aria-pressed") === "false",
                               null, { timeout: WAIT });
    // The button is the page's: its taps are not the game's.
    const state = await page.evaluate(() => window.pelmora.pointers);
    assert.equal(state.down, 1);
  });

  await t.test("the canvas follows a turn to landscape", async () => {
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => window.pelmora.size.width === 1688, null, { timeout: WAIT });
    const frames = await page.evaluate(() => window.pelmora.frames);
    await framesPast(page, frames + 2);
    await page.touchscreen.tap(800, 50);
    await page.waitForFunction(() => window.pelmora.pointers.up >= 2, null, { timeout: WAIT });
    const p = await page.evaluate(() => window.pelmora.lastPointer);
    assertNear(p.x, 1600, 1, "x");
    assertNear(p.y, (390 - 50) * 2, 1, "y");
    await page.screenshot({ path: path.join(shotDir, "phone-landscape.png") });
    await page.setViewportSize({ width: 390, height: 844 });
  });

  await t.test("a lost GL context comes back and the game draws again", async () => {
    assert.equal(await page.evaluate(() => window.pelmora.contexts), 1);
    await page.evaluate(() => {
      const gl = document.getElementById("canvas").getContext("webgl2");
      const loss = gl.getExtension("WEBGL_lose_context");
      loss.loseContext();
      setTimeout(() => loss.restoreContext(), 100);
    });
    await page.waitForFunction(() => window.pelmora.contexts === 2, null, { timeout: WAIT });
    const frames = await page.evaluate(() => window.pelmora.frames);
    await framesPast(page, frames + 2);
    const [r, g, b] = await pixelAt(page, ...SKY);
    sky.forEach((c, i) => assertNear([r, g, b][i], c, 3, `channel ${i} after the loss`));
  });

  await t.test("the page installs as an app", async () => {
    const active = await page.evaluate(async () => Boolean((await navigator.serviceWorker.ready).active));
    assert.ok(active);
    assert.equal(await page.evaluate(() => window.pelmora.serviceWorker), "registered");
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    await cdp.detach();
  });

  await t.test("the service worker starts the game offline", async () => {
    await server.close();
    await page.reload();
    await framesPast(page, 2);
    const [r, g, b] = await pixelAt(page, ...SKY);
    sky.forEach((c, i) => assertNear([r, g, b][i], c, 3, `channel ${i} offline`));
  });

  assert.deepEqual(errors, []);
});
