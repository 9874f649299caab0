// The transfer code in chromium, through the browser's clipboard: the
// panel's コピー puts the saved village's code on the clipboard, 貼り付け reads
// another village's code from it and, confirmed, the game restarts with that
// village, kept in local storage. Where the page may not use the clipboard,
// a dialog takes the pasted text, and what is not a code changes nothing.
//
// Needs the bundle built (tools/e2e builds it). PELMORA_WEB_DIR names another
// bundle folder; CHROMIUM another browser.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serveFolder } from "./static_server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "..", "..");
const webDir = path.resolve(process.env.PELMORA_WEB_DIR || path.join(repo, "build", "web"));
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
const WAIT = 60_000;  // software GL in a headless browser starts slowly

// Another device's village as a version 1 code: meat, villagers of nine
// digits, five building levels, every one of the sixteen pages seen.
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const b of bytes) {
    crc ^= b;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function villageCode(meat, villagers, levels) {
  const bytes = [1, meat << 1, villagers.length];  // meats below 64 take one zigzag byte
  const digits = villagers.join("").split("").map(Number);
  if (digits.length % 2) digits.push(0);
  for (let i = 0; i < digits.length; i += 2) bytes.push((digits[i] << 4) | digits[i + 1]);
  bytes.push(levels.length, ...levels, 16, 0xff, 0xff);
  const crc = crc32(bytes);
  for (let i = 0; i < 4; ++i) bytes.push((crc >>> (8 * i)) & 0xff);
  return "PEL" + Buffer.from(bytes).toString("base64url");
}
const AWAY = { meat: 12, villagers: ["012001130", "000302250"], levels: [0, 1, 0, 2, 0] };

async function runScript(page, lines, text) {
  const before = lines.length;
  await page.evaluate((t) => window.pelmora.script(t), text);
  let dump = null;
  const deadline = Date.now() + 3 * WAIT;
  while (!dump && Date.now() < deadline) {
    dump = lines.slice(before).find((l) => l.startsWith('{"mode"'));
    if (!dump) await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(dump, `the page's script did not end: ${text}`);
  return JSON.parse(dump);
}

test("a village moves through the browser's clipboard", { timeout: 8 * WAIT }, async (t) => {
  assert.ok(existsSync(path.join(webDir, "index.html")), `no bundle in ${webDir}: run tools/web build`);
  const server = await serveFolder(webDir);
  const browser = await chromium.launch({
    executablePath: browserPath,
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run"],
  });
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server.url });
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(`${server.url}?dev&seed=1`);
  await page.waitForFunction(() => window.pelmora && window.pelmora.frames > 5, null, { timeout: WAIT });

  await t.test("コピー puts the saved village's code on the clipboard", async () => {
    const dump = await runScript(page, lines,
      "tap ButtonTutorial\nwait 1\ntap ButtonTutorial\nwait 1\ntap ButtonAddUnit\nwait 2\ntap ButtonTutorial\nwait 2\n" +
      "tap ButtonTransfer\nwait 0.5\ntap ButtonCopyCode\nwait 0.5\ndump");
    assert.match(dump.transfer.code, /^PEL[A-Za-z0-9_-]+$/);
    assert.equal(dump.transfer.message, "コードをコピーしました。");
    assert.equal(dump.transfer.clipboard, null, "the browser's clipboard took it, not the runner's");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), dump.transfer.code);
  });

  await t.test("貼り付け reads another village's code and the yes restarts the game with it", async () => {
    const code = villageCode(AWAY.meat, AWAY.villagers, AWAY.levels);
    await page.evaluate((c) => navigator.clipboard.writeText(c), code);
    const asked = await runScript(page, lines, "tap ButtonPasteCode\nwait 1\ndump");
    assert.equal(asked.transfer.confirm, true, asked.transfer.message);
    assert.equal(asked.villagers.length, 1, "nothing changes before the yes");
    const moved = await runScript(page, lines, "tap ButtonConfirmTransfer\nwait 1\ndump");
    assert.equal(moved.meat, AWAY.meat);
    assert.deepEqual(moved.villagers.map((v) => v.params.join("")), AWAY.villagers);
    assert.deepEqual(moved.buildings, AWAY.levels);
    assert.ok(moved.results.includes("引き継ぎが完了しました。"));
    assert.ok(await page.evaluate(() => localStorage.getItem("pelmora.prefs") !== null));
  });

  await t.test("without the clipboard a dialog takes the text; what is not a code changes nothing", async () => {
    await page.evaluate(() => Object.defineProperty(navigator, "clipboard", { value: undefined }));
    const stored = await page.evaluate(() => localStorage.getItem("pelmora.prefs"));
    const answers = [(d) => d.accept("こんにちは"), (d) => d.dismiss()];
    const asked = [];
    page.on("dialog", async (d) => {
      asked.push(d.message());
      await answers.shift()(d);
    });
    const refused = await runScript(page, lines, "tap ButtonTransfer\nwait 0.5\ntap ButtonPasteCode\nwait 0.5\ndump");
    assert.equal(refused.transfer.message, "引き継ぎコードではありません。\nコードをもう一度コピーしてください。");
    const cancelled = await runScript(page, lines, "tap ButtonPasteCode\nwait 0.5\ndump");
    assert.equal(cancelled.transfer.message, "クリップボードが空です。\nコードをコピーしてから貼り付けてください。");
    assert.deepEqual(asked, ["引き継ぎコードを貼り付けてください", "引き継ぎコードを貼り付けてください"]);
    assert.equal(refused.meat, AWAY.meat);
    assert.equal(await page.evaluate(() => localStorage.getItem("pelmora.prefs")), stored);
  });

  assert.deepEqual(errors, []);
});
