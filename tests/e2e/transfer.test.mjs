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
import { WAIT, framesPast, runScript, serveAndLaunch, watchPage } from "./browser.mjs";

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

test("a village moves through the browser's clipboard", { timeout: 8 * WAIT }, async (t) => {
  const errors = [];
  const { server, browser } = await serveAndLaunch(t, errors);
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server.url });
  const page = await context.newPage();
  const lines = watchPage(page, errors);
  await page.goto(`${server.url}?dev&seed=1`);
  await framesPast(page, 5);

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
