// The first-launch frame, taken by each front-end and compared.
//
//   readPng(file) / writePng(file, image)   8-bit RGB(A) PNG <-> {width, height, rgba}
//   compareFrames(a, b)                     per-pixel difference, edges excused
//   worldColours(image, regions)            sky and grass where the world must show them
//   headlessFrame(opts) / desktopFrame(opts)  the game binary's frame: offscreen / in a window under Xvfb
//   checkFrames(name, frames, regions)      all of the above; on failure the images and a
//                                           difference image go to build/frontends/
//
// Images are {width, height, rgba}: rows from the top, 4 bytes a pixel.
import { execFile } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import zlib from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "..", "..");
export const failureDir = path.join(repo, "build", "frontends");
export const gameBinary = path.resolve(process.env.PELMORA_BIN || path.join(repo, "build", "desktop", "pelmora"));
const run = promisify(execFile);

// The first launch with its pages closed (the welcome page, then the recruit
// page that the village asks for behind it): each page's close animation is
// over after a second, and nothing in the empty village moves.
export const SEED = 7;
export function firstFrameScript(shotFile) {
  return ["wait 1", "tap ButtonTutorial", "wait 1", "tap ButtonTutorial", "wait 1", `shot ${shotFile}`, "dump", ""].join(
    "\n",
  );
}

// Where each orientation shows sky and grass between the interface's panels,
// as fractions of the frame [left, top, right, bottom].
export const REGIONS = {
  landscape: { sky: [0.5, 0.0, 0.8, 0.025], ground: [0.3, 0.27, 0.7, 0.33] },
  portrait: { sky: [0.49, 0.01, 0.6, 0.04], ground: [0.05, 0.22, 0.95, 0.25] },
};
export function regionsFor(width, height) { return width >= height ? REGIONS.landscape : REGIONS.portrait; }

// --- PNG ---------------------------------------------------------------------

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

export function decodePng(data) {
  const buf = Buffer.from(data);
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const length = buf.readUInt32BE(pos);
    const type = buf.toString("latin1", pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error(`unsupported PNG (depth ${depth}, colour ${colour})`);
    } else if (type === "IDAT") {
      idat.push(body);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rgba = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride), line = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (src[x] + p) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      rgba[o] = line[x * channels];
      rgba[o + 1] = line[x * channels + 1];
      rgba[o + 2] = line[x * channels + 2];
      rgba[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    [prev, line] = [line, prev];
  }
  return { width, height, rgba };
}

export function readPng(file) { return decodePng(readFileSync(file)); }

export function encodePng({ width, height, rgba }) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; ++y) raw.set(rgba.subarray(y * width * 4, (y + 1) * width * 4), y * (width * 4 + 1) + 1);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", ihdr),
                        chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

export function writePng(file, image) { writeFileSync(file, encodePng(image)); }

// --- comparison ----------------------------------------------------------------

// A channel may differ by this much anywhere (shading precision of two GL stacks).
export const CHANNEL_TOLERANCE = 24;
// Pixels that differ by more and have no match among the other image's
// neighbours (not an antialiased edge moved by a pixel) may be this share of the frame.
export const STRAY_SHARE = 0.002;

function near(a, i, b, j) {
  return Math.abs(a[i] - b[j]) <= CHANNEL_TOLERANCE && Math.abs(a[i + 1] - b[j + 1]) <= CHANNEL_TOLERANCE &&
         Math.abs(a[i + 2] - b[j + 2]) <= CHANNEL_TOLERANCE;
}

// True when some pixel of `other` within one pixel of (x, y) matches `image`'s pixel there.
function matchedNearby(image, other, x, y) {
  const { width, height } = image;
  const i = (y * width + x) * 4;
  for (let dy = -1; dy <= 1; ++dy) {
    for (let dx = -1; dx <= 1; ++dx) {
      const nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      if (near(image.rgba, i, other.rgba, (ny * width + nx) * 4)) return true;
    }
  }
  return false;
}

// {ok, stray, share, why, diff}: diff shows stray pixels red, excused edges
// yellow, agreeing pixels as a dim copy of a.
export function compareFrames(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return { ok: false, stray: -1, share: 1, why: `sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`,
             diff: null };
  }
  const { width, height } = a;
  const diff = { width, height, rgba: new Uint8Array(width * height * 4) };
  let stray = 0, edges = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      let colour;
      if (near(a.rgba, i, b.rgba, i)) {
        colour = [a.rgba[i] >> 2, a.rgba[i + 1] >> 2, a.rgba[i + 2] >> 2];
      } else if (matchedNearby(a, b, x, y) && matchedNearby(b, a, x, y)) {
        colour = [255, 220, 0];
        ++edges;
      } else {
        colour = [255, 0, 0];
        ++stray;
      }
      diff.rgba.set([...colour, 255], i);
    }
  }
  const share = stray / (width * height);
  const ok = share <= STRAY_SHARE;
  return { ok, stray, edges, share, diff,
           why: ok ? "" : `${stray} pixels (${(100 * share).toFixed(2)}% of the frame) differ beyond edges` };
}

// --- reference-free: the world's colours --------------------------------------

const isSky = (r, g, b) => b >= r + 15 && b + 10 >= g;           // the blue above the haze
const isGrass = (r, g, b) => g >= r + 15 && g >= b + 30;         // meadow and forest
export const CLEAR = [243, 220, 180];                             // what the frame is cleared to
const isClear = (r, g, b) => Math.abs(r - CLEAR[0]) + Math.abs(g - CLEAR[1]) + Math.abs(b - CLEAR[2]) <= 24;

function share(image, [l, t, r, btm], test) {
  const x0 = Math.floor(l * image.width), x1 = Math.ceil(r * image.width);
  const y0 = Math.floor(t * image.height), y1 = Math.max(y0 + 1, Math.ceil(btm * image.height));
  let n = 0, hit = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * image.width + x) * 4;
      ++n;
      if (test(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2])) ++hit;
    }
  }
  return hit / n;
}

export const SKY_SHARE = 0.6, GRASS_SHARE = 0.4, CLEAR_SHARE = 0.1;

// Problems found, empty when the sky and the ground show the world's colours.
export function worldColours(image, regions) {
  const found = [];
  const sky = share(image, regions.sky, isSky), grass = share(image, regions.ground, isGrass);
  const clear = Math.max(share(image, regions.sky, isClear), share(image, regions.ground, isClear));
  if (sky < SKY_SHARE) found.push(`sky region: ${(100 * sky).toFixed(0)}% sky colour (at least ${100 * SKY_SHARE}%)`);
  if (grass < GRASS_SHARE) {
    found.push(`ground region: ${(100 * grass).toFixed(0)}% grass colour (at least ${100 * GRASS_SHARE}%)`);
  }
  if (clear > CLEAR_SHARE) found.push(`${(100 * clear).toFixed(0)}% of a region is the clear colour`);
  return found;
}

// --- the game binary's frames --------------------------------------------------

// Runs the first-frame script in the game binary; resolves to {image, dump}.
async function scriptedFrame(command, args, { width, height, seed = SEED, env = {} }) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "pelmora-frame-"));
  try {
    const shot = path.join(dir, "frame.png");
    const script = path.join(dir, "first.txt");
    writeFileSync(script, firstFrameScript(shot));
    const all = [...args, "--data-dir", path.join(dir, "data"), "--seed", String(seed), "--size", `${width}x${height}`,
                 "--script", script];
    const { stdout } = await run(command, all, { env: { ...process.env, ...env }, timeout: 180_000,
                                                 maxBuffer: 16 << 20 });
    return { image: readPng(shot), dump: JSON.parse(stdout.trim().split("\n").pop()) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export function headlessFrame(size) {
  return scriptedFrame(gameBinary, ["--headless", "--render"], size);
}

// The window on a virtual screen large enough for it (a window reaching past
// the screen's edge has no pixels there to read back).
export function desktopFrame(size) {
  const screen = `${Math.max(1280, size.width + 64)}x${Math.max(1024, size.height + 64)}x24`;
  return scriptedFrame("xvfb-run", ["-a", "-s", `-screen 0 ${screen}`, gameBinary], size);
}

// --- all together --------------------------------------------------------------

// frames: {name: image}. Every frame must show the world's colours, and every
// one must agree with the first. Returns the problems found (empty: passed);
// when there are any, the frames and the difference images are saved.
export function checkFrames(label, frames) {
  const names = Object.keys(frames);
  const problems = [];
  for (const name of names) {
    const image = frames[name];
    for (const p of worldColours(image, regionsFor(image.width, image.height))) problems.push(`${name}: ${p}`);
  }
  const diffs = {};
  for (const name of names.slice(1)) {
    const c = compareFrames(frames[names[0]], frames[name]);
    if (!c.ok) problems.push(`${name} against ${names[0]}: ${c.why}`);
    else console.log(`${label}: ${name} against ${names[0]}: ${c.edges} pixels differ at edges, ${c.stray} elsewhere`);
    if (c.diff) diffs[`${name}-diff`] = c.diff;
  }
  if (problems.length) {
    mkdirSync(failureDir, { recursive: true });
    for (const [name, image] of Object.entries({ ...frames, ...diffs })) {
      writePng(path.join(failureDir, `${label}-${name}.png`), image);
    }
    problems.push(`the frames and the differences are in ${path.relative(repo, failureDir)}/${label}-*.png`);
  }
  return problems;
}
