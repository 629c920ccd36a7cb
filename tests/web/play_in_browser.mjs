// Plays the web build in Debian's chromium, headless, as the desktop
// end-to-end run plays the native game: the page is served from 127.0.0.1,
// keys are pressed in the page, and the picture the canvas shows is saved
// as 800 x 600 PNG shots for the same screen checks (check_shots.sh).
//
//   node play_in_browser.mjs DIST-DIR SHOT-DIR
//
// Also: the page's focus lost holds the game's clock (the count-down does
// not advance while the page is inactive), and a folder without DATA.QPA
// shows the page's message. Prints the time from the page's load to the
// title screen.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [distDir, shotDir] = process.argv.slice(2);
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// The folder as a static host serves it; under /missing-data/ the same
// folder without DATA.QPA.
function serve() {
  const server = http.createServer((request, response) => {
    let url = decodeURIComponent(request.url.split('?')[0]);
    const missingData = url.startsWith('/missing-data/');
    if (missingData) url = url.slice('/missing-data'.length);
    if (url.endsWith('/')) url += 'index.html';
    const file = path.join(distDir, path.normalize(url));
    if ((missingData && url === '/DATA.QPA') || !file.startsWith(path.resolve(distDir)) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The picture last shown, 800 x 600, as PNG bytes.
async function shot(page, name) {
  const data = await page.evaluate(() => Module.vexloFrame.frame.toDataURL('image/png'));
  const file = path.join(shotDir, name + '.png');
  fs.writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
  return file;
}

// The brightest channel at a point of the picture.
function brightnessAt(page, x, y) {
  return page.evaluate((px, py) => {
    const frame = Module.vexloFrame && Module.vexloFrame.frame;
    if (!frame) return -1;
    const d = frame.getContext('2d').getImageData(px, py, 1, 1).data;
    return Math.max(d[0], d[1], d[2]);
  }, x, y);
}

async function waitFor(what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('timed out waiting for ' + what);
}

async function press(page, key, holdMs = 120) {
  await page.keyboard.down(key);
  await new Promise((r) => setTimeout(r, holdMs));
  await page.keyboard.up(key);
  await new Promise((r) => setTimeout(r, 200));
}

// Any lit pixel in a box of the picture.
function litIn(page, x, y, w, h) {
  return page.evaluate((bx, by, bw, bh) => {
    const d = Module.vexloFrame.frame.getContext('2d').getImageData(bx, by, bw, bh).data;
    for (let i = 0; i < d.length; i += 4) if (Math.max(d[i], d[i + 1], d[i + 2]) > 200) return true;
    return false;
  }, x, y, w, h);
}

async function main() {
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(shotDir, 'profile-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`],
  });
  let failed = false;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 720 });
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));

    const started = Date.now();
    await page.goto(base, { waitUntil: 'load' });
    // The title's first glyph (at 224, 184) lit.
    await waitFor('the title screen', async () => (await litIn(page, 224, 184, 32, 32)));
    console.log(`title screen after ${Date.now() - started} ms`);
    await shot(page, '1-title');

    await press(page, 'KeyZ');
    await waitFor('the count-down', async () => (await litIn(page, 384, 184, 32, 32)));
    await shot(page, '2-countdown');

    // The page loses its focus: the count-down holds.
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await new Promise((r) => setTimeout(r, 300));
    const heldA = await shot(page, '3-held-a');
    await new Promise((r) => setTimeout(r, 2500));
    const heldB = await shot(page, '3-held-b');
    if (!fs.readFileSync(heldA).equals(fs.readFileSync(heldB))) {
      console.log('the picture changed while the page had no focus');
      failed = true;
    }
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await new Promise((r) => setTimeout(r, 300));

    await press(page, 'Escape');
    await new Promise((r) => setTimeout(r, 500));
    await shot(page, '4-pause');
    await press(page, 'Escape');
    await new Promise((r) => setTimeout(r, 500));
    await shot(page, '5-resumed');
    await press(page, 'Escape');
    await new Promise((r) => setTimeout(r, 300));
    await press(page, 'KeyQ');
    await waitFor('the title screen again', async () => (await litIn(page, 224, 184, 32, 32)));
    await shot(page, '6-title-again');

    // A folder without DATA.QPA: the page says so.
    const missing = await browser.newPage();
    await missing.goto(base + 'missing-data/', { waitUntil: 'load' });
    await waitFor('the missing-data message', () => missing.evaluate(() => !!window.vexloPageMessage), 30);
    const text = await missing.evaluate(() => window.vexloPageMessage);
    if (!text.includes('DATA.QPA')) {
      console.log('the message does not name DATA.QPA: ' + text);
      failed = true;
    }
  } catch (error) {
    console.log(String(error));
    failed = true;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main();
