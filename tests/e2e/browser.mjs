// What every browser test of the bundle starts from: the bundle served on a
// port of its own, Debian's chromium with software GL, the page's console
// watched for errors, and the helpers that talk to the game in the page.
//
//   serveBundle()                        the bundle on 127.0.0.1 (fails when it is not built)
//   launchOptions(errors)                chromium's options; GL errors it logs go to `errors`
//   launchBrowser(errors)                a browser for incognito contexts
//   launchProfile(errors, pageOptions)   a browser on a fresh profile of its own: {context, page, close}
//   watchPage(page, errors)              every console line; page errors and GL complaints to `errors`
//   framesPast / runScript / pageFile / glError   the game in the page
//
// PELMORA_WEB_DIR names another bundle folder; CHROMIUM another browser.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serveFolder } from "./static_server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "..", "..");
export const webDir = path.resolve(process.env.PELMORA_WEB_DIR || path.join(repo, "build", "web"));
export const shotDir = path.join(repo, "build", "e2e");
export const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
export const WAIT = 60_000;  // milliseconds: software GL in a headless browser starts slowly

// A phone's page: 390 x 844 CSS pixels at three device pixels each, touch.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export async function serveBundle() {
  assert.ok(existsSync(path.join(webDir, "index.html")), `no bundle in ${webDir}: run tools/web build`);
  return serveFolder(webDir);
}

// GL errors as chromium reports them: in the page's console and in the browser's own log.
const GL_ERROR = /GL_INVALID|GL_OUT_OF_MEMORY|GL ERROR|WebGL: INVALID|WebGL: .*error/i;
// What a test's own loss of the context makes chromium say.
const ASKED_FOR = /CONTEXT_LOST_WEBGL: loseContext|WebGL context was lost/i;
const glComplaint = (text) => GL_ERROR.test(text) && !ASKED_FOR.test(text);

export function launchOptions(errors) {
  return {
    executablePath: browserPath,
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run"],
    logger: {
      isEnabled: (name) => name === "browser",
      log: (name, severity, message) => {
        const text = String(message);
        if (glComplaint(text)) errors.push(`browser: ${text}`);
      },
    },
  };
}

export function launchBrowser(errors) {
  return chromium.launch(launchOptions(errors));
}

// The bundle served and a browser started, both closed when test `t` ends.
export async function serveAndLaunch(t, errors) {
  const server = await serveBundle();
  const browser = await launchBrowser(errors);
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  return { server, browser };
}

// A profile of its own rather than an incognito context: nothing cached from
// an earlier run, and chromium offers installation only outside incognito.
export async function launchProfile(errors, pageOptions) {
  const profile = mkdtempSync(path.join(os.tmpdir(), "pelmora-e2e-"));
  const context = await chromium.launchPersistentContext(profile, { ...launchOptions(errors), ...pageOptions });
  const page = context.pages()[0] || (await context.newPage());
  return {
    context,
    page,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Every console line of the page; errors and GL complaints also into `errors`.
export function watchPage(page, errors) {
  const lines = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    if (m.type() === "error") errors.push(text);
    else if (glComplaint(text)) errors.push(`console: ${text}`);
  });
  return lines;
}

export async function framesPast(page, count) {
  await page.waitForFunction((n) => window.pelmora && window.pelmora.frames > n, count, { timeout: WAIT });
}

// Runs a script in the page's game and waits for its last line, a dump: the
// dump, parsed.
export async function runScript(page, lines, text) {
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

// A file the game wrote into the page's file system.
export async function pageFile(page, file) {
  const base64 = await page.evaluate((f) => {
    const bytes = FS.readFile(f);
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, file);
  return Buffer.from(base64, "base64");
}

// The context's own error flag: set by any GL call that failed since the last look.
export async function glError(page) {
  return page.evaluate(() => document.getElementById("canvas").getContext("webgl2").getError());
}
