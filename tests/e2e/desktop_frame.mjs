// The desktop window's first-launch frame against the headless renderer's, in
// a landscape and a portrait window under Xvfb (tools/desktop-smoke runs it).
//   node tests/e2e/desktop_frame.mjs      PELMORA_BIN names another game binary
import { checkFrames, desktopFrame, headlessFrame } from "./frames.mjs";

const SIZES = [{ width: 1280, height: 720 }, { width: 720, height: 1280 }];

let failed = false;
for (const size of SIZES) {
  const label = `desktop-${size.width}x${size.height}`;
  const [headless, desktop] = await Promise.all([headlessFrame(size), desktopFrame(size)]);
  const problems = checkFrames(label, { headless: headless.image, desktop: desktop.image });
  if (desktop.dump.tutorial.shown !== null) problems.push(`desktop: the page is still up: ${desktop.dump.tutorial.shown}`);
  for (const p of problems) console.error(`${label}: ${p}`);
  if (!problems.length) console.log(`${label}: the window shows the headless frame`);
  failed = failed || problems.length > 0;
}
process.exit(failed ? 1 : 0);
