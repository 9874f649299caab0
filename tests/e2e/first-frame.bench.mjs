// How long a phone-sized page takes to show the game: from the navigation to
// the game's first frame drawn into the canvas (window.pelmora.firstFrameAt,
// set by the game as that frame ends), in five fresh profiles, so that no run
// finds the bundle in a cache or a service worker. Each run also shows where
// its time went: the wasm and data fetched, the runtime ready (the code
// compiled, the data unpacked), the game's context made (the world built),
// the frame drawn, and the browser's next frame (the first one handed on).
//
//   node tests/e2e/first-frame.bench.mjs [--runs N] [--check]
//     --check   exit 1 when the median is above the aim
//   PELMORA_WEB_DIR names another bundle folder; CHROMIUM another browser.
import { PHONE, WAIT, launchProfile, serveBundle } from "./browser.mjs";

const AIM_MS = 500;
const args = process.argv.slice(2);
const check = args.includes("--check");
const runsAt = args.indexOf("--runs");
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
if (!Number.isInteger(runs) || runs < 1) {
  console.error("usage: first-frame.bench.mjs [--runs N] [--check]");
  process.exit(2);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => (x === null || x === undefined ? "    -" : x.toFixed(0).padStart(5));

// Asked through the DevTools protocol directly: playwright's own evaluations
// first compile its helper script in the page, tens of milliseconds of the
// page's main thread that would land in the start being measured.
async function waitForFirstFrame(cdp) {
  // A bundle from before firstShownAt has only firstFrameAt.
  const expression = `(() => { const p = window.pelmora;
    return !!p && (p.failed !== null || (p.firstFrameAt !== null && (!!p.firstShownAt || !("firstShownAt" in p)))); })()`;
  const deadline = Date.now() + WAIT;
  for (;;) {
    const { result } = await cdp.send("Runtime.evaluate", { expression, returnByValue: true });
    if (result.value === true) return;
    if (Date.now() > deadline) throw new Error("no first frame within the wait");
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

async function oneRun(url) {
  const errors = [];
  const { context, page, close } = await launchProfile(errors, PHONE);
  try {
    const cdp = await context.newCDPSession(page);
    await page.goto(url, { waitUntil: "commit" });
    await waitForFirstFrame(cdp);
    return await page.evaluate(() => {
      const p = window.pelmora;
      const fetched = (name) => {
        const e = performance.getEntriesByType("resource").find((r) => r.name.endsWith(name));
        return e ? e.responseEnd : null;
      };
      return { wasm: fetched("pelmora.wasm"), data: fetched("pelmora.data"), runtime: p.runtimeAt,
               started: p.startedAt, frame: p.firstFrameAt, shown: p.firstShownAt, failed: p.failed };
    });
  } finally {
    await close();
  }
}

const server = await serveBundle();
const frames = [];
try {
  console.log("first frame on a 390x844 page at 3x, ms from the navigation");
  console.log("  run  wasm  data runtime started frame shown");
  for (let i = 1; i <= runs; ++i) {
    const r = await oneRun(`${server.url}?seed=7`);
    if (r.failed !== null) throw new Error(`the page failed to start: ${r.failed}`);
    frames.push(r.frame);
    console.log(`  ${String(i).padStart(3)} ${ms(r.wasm)} ${ms(r.data)}   ${ms(r.runtime)}   ${ms(r.started)} ${ms(r.frame)} ${ms(r.shown)}`);
  }
} finally {
  await server.close();
}
const m = median(frames);
const verdict = m <= AIM_MS ? "within" : "ABOVE";
// The best run is what a quiet machine gives; the median is the figure aimed at.
console.log(`first frame: median ${m.toFixed(0)} ms of ${runs} fresh profiles (best ${Math.min(...frames).toFixed(0)} ms), ` +
            `${verdict} the ${AIM_MS} ms aim`);
process.exit(check && m > AIM_MS ? 1 : 0);
