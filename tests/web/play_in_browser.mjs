// Plays the web build in Debian's chromium, headless, as the desktop
// end-to-end run (tests/e2e_game/play_game.sh) plays the native game, with
// the same screen checks at the same pixels (check_shot.sh runs them on
// screenshots of the page):
//   the title screen; F2 enters the browser's full screen and leaves it;
//   Z starts a game with the status bars and the count-down; an arrow key
//   moves the player; Esc dims the game into the pause screen; Esc
//   resumes; Esc and Q go back to the title;
//   a second game: the page hidden behind another tab (so without the
//   focus) holds the game, the count-down included, and the game goes on
//   when the page is shown again; Esc on the title ends the program and the
//   page says so;
//   a folder without DATA.QPA: the page shows its message instead of the
//   game.
// The folder is served from 127.0.0.1 as a static host serves it.
// Prints the time from the page's load to the title screen's first frame.
//
//   node play_in_browser.mjs [--short] SITE-DIR WORK-DIR [URL]
//
// --short only sees the title screen and ends the program with Esc there
// (for a package's folder).
// With URL (for example scripts/web --serve's), the game is played from
// there; the folder without DATA.QPA is served from SITE-DIR all the same.
// Screenshots go to WORK-DIR/web-shots/; a failed check's screenshot is
// kept as WORK-DIR/web-NAME.png. Exit 77 (skipped) without chromium,
// ImageMagick or the driver's node modules (scripts/bootstrap installs
// them).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const SKIP = 77;
const here = path.dirname(fileURLToPath(import.meta.url));
const CHECK_SHOT = path.join(here, 'check_shot.sh');
const CHROMIUM = '/usr/bin/chromium';
// The picture's size, shown at one page pixel per picture pixel.
const WIDTH = 800, HEIGHT = 600;
// How long a key is held: longer than a frame on a busy machine.
const KEY_HOLD_MS = 250;

const short = process.argv[2] === '--short';
const [siteDir, workDir, gameUrl] = process.argv.slice(short ? 3 : 2);
if (!siteDir || !workDir) {
  console.log('usage: node play_in_browser.mjs [--short] SITE-DIR WORK-DIR [URL]');
  process.exit(2);
}

function loadDriver() {
  try {
    return createRequire(path.join(here, 'package.json'))('puppeteer-core');
  } catch (error) {
    return null;
  }
}
const puppeteer = loadDriver();
const imageMagick = fs.existsSync('/usr/bin/convert');
const missing = !puppeteer ? 'puppeteer-core (scripts/bootstrap --web installs it)'
  : !fs.existsSync(CHROMIUM) ? CHROMIUM : !imageMagick ? "ImageMagick's convert" : null;
if (missing) {
  console.log(`skipped: ${missing} is missing`);
  process.exit(SKIP);
}

const shotDir = path.join(workDir, 'web-shots');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let runStart = Date.now();
const elapsed = () => ((Date.now() - runStart) / 1000).toFixed(1) + ' s';

class CheckFailed extends Error {}

// The folder as a static host serves it; under /missing-data/ the same
// folder without DATA.QPA.
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve() {
  const root = path.resolve(siteDir);
  const server = http.createServer((request, response) => {
    let url = decodeURIComponent(request.url.split('?')[0]);
    const missingData = url.startsWith('/missing-data/');
    if (missingData) url = url.slice('/missing-data'.length);
    if (url.endsWith('/')) url += 'index.html';
    const file = path.join(root, path.normalize(url));
    if ((missingData && url === '/DATA.QPA') || !file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// One of the desktop runs' checks on a screenshot: { passed, output }.
function runCheck(check, file, args = [], env = {}) {
  try {
    const output = execFileSync('bash', [CHECK_SHOT, check, file, ...args.map(String)], {
      env: { ...process.env, ...env }, encoding: 'utf8',
    });
    return { passed: true, output: output.trim() };
  } catch (error) {
    if (error.status !== 1) throw new Error(`check_shot.sh ${check}: ${error.message}`);
    return { passed: false, output: String(error.stdout).trim() };
  }
}

// The picture as the page shows it, into FILE.
async function takeShot(page, file) {
  await page.screenshot({ path: file, clip: { x: 0, y: 0, width: WIDTH, height: HEIGHT } });
  return file;
}

// Takes screenshots until CHECK passes on one, for up to SECONDS; returns
// the check's output and the screenshot's file.
let shotCount = 0;
async function expect(page, seconds, name, check, args = [], env = {}) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const file = await takeShot(page, path.join(shotDir, `${++shotCount}-${name}.png`));
    const result = runCheck(check, file, args, env);
    if (result.passed) {
      console.log(`  ${name}: seen at ${elapsed()}`);
      return { box: result.output, file };
    }
    if (Date.now() >= deadline) {
      const kept = path.join(workDir, `web-${name}.png`);
      fs.copyFileSync(file, kept);
      throw new CheckFailed(`${name}: ${result.output} (screenshot: ${kept})`);
    }
    await sleep(100);
  }
}

async function press(page, key) {
  await page.keyboard.down(key);
  await sleep(KEY_HOLD_MS);
  await page.keyboard.up(key);
}

function parseBox(text) {
  const [x, y, w, h] = text.split(/\s+/).map(Number);
  return { x, y, w, h };
}

// Loads the page with its stage (the game's area above the toolbar) sized
// 800 x 600, so that the picture is shown unscaled at the page's corner.
// Returns the milliseconds from the page's load to the title screen's
// first frame.
async function openGame(page, url) {
  await page.setViewport({ width: WIDTH, height: HEIGHT + 100 });
  await page.goto(url, { waitUntil: 'load' });
  const toolbar = await page.evaluate(() => window.innerHeight - document.getElementById('stage').clientHeight);
  await page.setViewport({ width: WIDTH, height: HEIGHT + toolbar });
  // The title's first glyph lit in the picture last shown, looked at in
  // every animation frame; performance.now() counts from the page's load.
  const titleAt = await page.waitForFunction(() => {
    const frame = window.Module && Module.vexloFrame && Module.vexloFrame.frame;
    if (!frame) return false;
    const pixels = frame.getContext('2d').getImageData(224, 184, 32, 32).data;
    for (let i = 0; i < pixels.length; i += 4)
      if (Math.max(pixels[i], pixels[i + 1], pixels[i + 2]) >= 200) return performance.now();
    return false;
  }, { polling: 'raf', timeout: 90000 });
  const milliseconds = Math.round(await titleAt.jsonValue());
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.x, r.y, r.width, r.height];
  });
  if (canvas.join() !== [0, 0, WIDTH, HEIGHT].join())
    throw new CheckFailed(`the picture is not shown unscaled on an 800 x 600 stage: canvas at ${canvas}`);
  return milliseconds;
}

// F2 puts the page in the browser's full screen and takes it out again
// (through the engine's display-mode calls); the title screen stays.
async function fullScreenByKey(page) {
  for (const wanted of [true, false]) {
    await press(page, 'F2');
    await page.waitForFunction((on) => !!document.fullscreenElement === on, { timeout: 10000 }, wanted);
  }
  await expect(page, 10, 'title-after-full-screen', 'title_shown');
}

// The first game, as the desktop's whole run: move, pause (the player
// dimmed), resume, pause again, back to the title.
async function playWholeGame(page) {
  await press(page, 'KeyZ');
  const countdown = await expect(page, 10, 'countdown', 'countdown_shown');
  const start = parseBox(countdown.box);
  const env = { START_LEFT: start.x, START_TOP: start.y };
  await press(page, 'ArrowLeft');
  const moved = await expect(page, 10, 'moved', 'player_moved_left', [], env);
  console.log(`  moved: the player's left edge went from ${start.x} to ${parseBox(moved.box).x}`);

  await press(page, 'Escape');
  const player = parseBox(moved.box);
  const playerLight = Number(runCheck('brightest', moved.file, [player.x, player.y, player.w, player.h]).output);
  const pause = await expect(page, 10, 'pause', 'pause_shown');
  // The player looked for again: it may have gone on a frame or two after
  // the picture of its move.
  const reachLeft = Math.max(0, start.x - 250);
  const found = runCheck('find_player', pause.file, [`${reachLeft} 276 ${start.x + 48 - reachLeft} 48`]);
  if (!found.passed) throw new CheckFailed(`the pause screen: ${found.output}`);
  const paused = parseBox(found.output);
  const pausedLight = Number(runCheck('brightest', pause.file, [paused.x, paused.y, paused.w, paused.h]).output);
  if (!(pausedLight > 0 && pausedLight * 100 <= playerLight * 45))
    throw new CheckFailed(`the pause screen did not dim the player: ${playerLight} before, ${pausedLight} paused`);
  console.log(`  pause: the player dimmed from ${playerLight} to ${pausedLight}`);

  await press(page, 'Escape');
  await expect(page, 10, 'resume', 'bars_lit');
  await press(page, 'Escape');
  await expect(page, 10, 'pause-again', 'bars_dimmed');
  await press(page, 'KeyQ');
  await expect(page, 10, 'back-to-title', 'title_shown');
}

const sameFile = (a, b) => fs.readFileSync(a).equals(fs.readFileSync(b));

// The second game: the page hidden behind another tab during the
// count-down. The picture must hold (the count-down shows the same digit
// for longer than a digit lasts) while the page stays responsive (the
// program gives the browser its turns while it waits); shown again, the
// game goes on.
async function holdWhileHidden(browser, page) {
  await press(page, 'KeyZ');
  await expect(page, 10, 'countdown-2', 'countdown_shown');
  const other = await browser.newPage();
  await other.bringToFront();
  const state = await page.evaluate(() => [document.visibilityState, document.hasFocus()]);
  if (state[0] !== 'hidden' || state[1]) throw new Error(`the page behind another tab is ${state}`);
  await sleep(300);
  const held = await takeShot(page, path.join(shotDir, `${++shotCount}-held.png`));
  const heldCheck = runCheck('countdown_shown', held);
  if (!heldCheck.passed) throw new CheckFailed(`held: ${heldCheck.output} (screenshot: ${held})`);
  for (const waited = Date.now(); Date.now() - waited < 2500;) {
    await sleep(300);
    const asked = Date.now();
    await page.evaluate(() => 0);
    if (Date.now() - asked > 5000) throw new CheckFailed('the hidden page did not answer for five seconds');
    const later = await takeShot(page, path.join(shotDir, `${++shotCount}-held.png`));
    if (!sameFile(held, later)) {
      const kept = path.join(workDir, 'web-held.png');
      fs.copyFileSync(later, kept);
      throw new CheckFailed(`the picture changed while the page was hidden (screenshot: ${kept})`);
    }
  }
  console.log(`  held while hidden: the same picture for 2.5 s at ${elapsed()}`);
  await page.bringToFront();
  await other.close();
  // Shown again, the game runs on: the picture changes (the count-down's
  // clock ran on meanwhile, as on the desktop; its balls fall).
  const deadline = Date.now() + 10000;
  for (;;) {
    const now = await takeShot(page, path.join(shotDir, `${++shotCount}-going-on.png`));
    if (!sameFile(held, now) && runCheck('bars_lit', now).passed) break;
    if (Date.now() >= deadline) throw new CheckFailed('the game did not go on when the page was shown again');
    await sleep(100);
  }
  console.log(`  going on when shown again: seen at ${elapsed()}`);
  await press(page, 'Escape');
  await expect(page, 10, 'pause-2', 'pause_shown');
  await press(page, 'KeyQ');
  await expect(page, 10, 'back-to-title-2', 'title_shown');
}

// Esc on the title screen ends the program; the page says so.
async function quitFromTitle(page) {
  await press(page, 'Escape');
  await page.waitForFunction(() => window.vexloPageMessage, { timeout: 30000 });
  const message = await page.evaluate(() => [window.vexloPageMessage, document.getElementById('message').className]);
  if (!message[0].includes('終了しました') || message[1] === 'error')
    throw new CheckFailed(`the page's message after Esc on the title: ${message}`);
  console.log(`  Esc on the title: the page says "${message[0]}"`);
}

// Without DATA.QPA the page shows its message, naming the file, and no
// game.
async function missingData(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT + 100 });
  await page.goto(base + 'missing-data/', { waitUntil: 'load' });
  await page.waitForFunction(() => window.vexloPageMessage, { timeout: 60000 });
  const shown = await page.evaluate(() => {
    const message = document.getElementById('message');
    const canvas = document.getElementById('screen');
    return { text: message.innerText, error: message.className === 'error', visible: message.offsetHeight > 0,
             canvas: getComputedStyle(canvas).visibility, started: !!(window.Module && Module.vexloFrame) };
  });
  await page.screenshot({ path: path.join(shotDir, 'missing-data.png') });
  if (!shown.visible || !shown.error || !shown.text.includes('DATA.QPA') || shown.canvas !== 'hidden' || shown.started)
    throw new CheckFailed(`without DATA.QPA the page shows ${JSON.stringify(shown)}`);
  console.log(`  without DATA.QPA: "${shown.text}"`);
  await page.close();
}

async function main() {
  fs.rmSync(shotDir, { recursive: true, force: true });
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(workDir, 'web-profile-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`],
  });
  const pageErrors = [];
  let failed = false;
  try {
    const page = await browser.newPage();
    page.on('pageerror', (error) => pageErrors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') pageErrors.push(message.text());
    });
    runStart = Date.now();
    console.log(`page: ${gameUrl || base}`);
    const titleAfter = await openGame(page, gameUrl || base);
    console.log(`  title screen's first frame ${titleAfter} ms after the page's load`);
    await expect(page, 30, 'title', 'title_shown');
    if (!short) {
      await fullScreenByKey(page);
      await playWholeGame(page);
      await holdWhileHidden(browser, page);
    }
    await quitFromTitle(page);
    if (!short) await missingData(browser, base);
    // The missing file's 404 is the one error a page may report.
    const unexpected = pageErrors.filter((text) => !text.includes('404'));
    if (unexpected.length) throw new CheckFailed(`the page reported errors: ${unexpected.join('; ')}`);
    console.log('passed');
  } catch (error) {
    console.log('FAIL: ' + (error instanceof CheckFailed ? error.message : error.stack));
    failed = true;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main();
