// Runs the game's automation scripts in headless Chromium through the page (build-web/), served
// on 127.0.0.1 cross-origin isolated, as a phone's browser would load it.
//
//   node tests/web/run.mjs --smoke              start screen to a battle, a real finger on the joystick:
//                                               once isolated (the threaded build), once not (the other)
//   node tests/web/run.mjs --flows [NAME...]    tests/flow/*.txt (all, or those named)
//   node tests/web/run.mjs --shots DIR          screenshots at a desktop's and two phones' sizes
//   options: --jobs N (browsers at once), --cores N (CPUs each browser may use), --only WxH (shots),
//            --not-isolated (served without COOP/COEP: the page takes the build without threads),
//            --echo (the page's console as it comes)
//
// Prints one line a run and "N passed, N failed" at the end; exits 1 when any failed.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const page = path.join(root, 'build-web');
const flowsDir = path.join(root, 'tests/flow');

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : fallback;
};
const jobs = Number(option('--jobs', 2));
const cores = Number(option('--cores', 4));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const frameStep = String(1 / 60);
const echo = argv.includes('--echo');

// ---- the server ----------------------------------------------------------------------------
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.png': 'image/png' };
const mounts = [['/flows/', flowsDir], ['/web-tests/', here], ['/', page]];

function serve(isolated) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const [prefix, dir] = mounts.find(([p]) => url.pathname.startsWith(p));
    const file = path.resolve(dir, decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html');
    // The page is cross-origin isolated: SharedArrayBuffer, so the loading thread, needs both.
    // Without them it is a static host that sends no such headers.
    const headers = isolated ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cross-Origin-Resource-Policy': 'same-origin', 'Cache-Control': 'no-cache' } : { 'Cache-Control': 'no-cache' };
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, headers).end('not found');
      return;
    }
    headers['Content-Type'] = types[path.extname(file)] || 'application/octet-stream';
    if (prefix === '/web-tests/' && url.searchParams.has('scale')) {
      // The screenshots' fingers stand where a thumb would on every screen: their points are
      // given at a pixel ratio of 1 and scaled to the page's.
      const scale = Number(url.searchParams.get('scale'));
      const text = fs.readFileSync(file, 'utf8').replace(/^(down|move|up) (\d+) (\d+) (\d+)$/gm,
        (all, verb, finger, x, y) => `${verb} ${finger} ${Math.round(x * scale)} ${Math.round(y * scale)}`);
      response.writeHead(200, headers).end(text);
      return;
    }
    if (prefix === '/flows/') {
      // A flow that ends without quitting runs on to --seconds natively (ten minutes of game
      // time, forty at the browser's pace); its checks are done at its last line either way.
      let text = fs.readFileSync(file, 'utf8');
      if (!/^\s*quit\s*$/m.test(text)) text += '\nquit\n';
      response.writeHead(200, headers).end(text);
      return;
    }
    headers['Content-Length'] = fs.statSync(file).size;
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the browser ---------------------------------------------------------------------------
// SwiftShader spreads over every core; a wrapper keeps each browser to a few.
function chromiumWrapper() {
  const dir = tempDir('burrow-chromium-');
  const wrapper = path.join(dir, 'chromium');
  const all = os.cpus().length;
  const first = Math.floor(Math.random() * Math.max(1, all - cores + 1));
  const list = `${first}-${Math.min(all, first + cores) - 1}`;
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${list} ${chromium} "$@"\n`, { mode: 0o755 });
  return wrapper;
}

// Profiles and wrappers go when the run ends (each profile is some 25 MB).
const temporary = [];
process.on('exit', () => { for (const dir of temporary) fs.rmSync(dir, { recursive: true, force: true }); });
const tempDir = (prefix) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  temporary.push(dir);
  return dir;
};

async function launch(profile) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-dev-shm-usage'];
  // Chromium's sandbox refuses to run as root; anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumWrapper(), headless: true, args, userDataDir: profile,
    protocolTimeout: 1900000 });
}

// One run of the page: `script` (a URL path), `args` for the game, a viewport; `during` gets
// the page and the console lines so far while the game runs. Resolves with the exit status,
// the console lines and the page's timings.
async function runPage(browser, port, { script, args = [], viewport, during, timeoutMs = 1800000 }) {
  const tab = await browser.newPage();
  await tab.setViewport(viewport);
  const lines = [];
  const stamps = [];  // ms after the navigation began, one per line
  const waiters = [];
  let started = Date.now();
  tab.on('console', (message) => {
    lines.push(message.text());
    if (echo) console.log('  > ' + message.text());
    stamps.push(Date.now() - started);
    for (const w of waiters.splice(0)) w();
  });
  tab.on('pageerror', (error) => lines.push('pageerror: ' + error.message));
  const query = new URLSearchParams();
  if (script) query.set('script', script);
  for (const a of args) query.append('arg', a);
  started = Date.now();
  await tab.goto(`http://127.0.0.1:${port}/index.html?${query}`, { waitUntil: 'load' });
  const context = {
    tab, lines, started,
    // Resolves once a console line contains `text`.
    waitForLine: (text, ms = 300000) => new Promise((resolve, reject) => {
      const deadline = setTimeout(() => reject(new Error(`no line "${text}" within ${ms} ms`)), ms);
      const check = () => {
        const index = lines.findIndex((l) => l.includes(text));
        if (index >= 0) { clearTimeout(deadline); resolve(index); return; }
        if (lines.some((l) => l.startsWith('burrow: exit '))) {
          clearTimeout(deadline);
          reject(new Error(`the game ended before a line "${text}"`));
          return;
        }
        waiters.push(check);
      };
      check();
    }),
  };
  let duringError = null;
  const duringDone = during ? during(context).catch((e) => { duringError = e; }) : Promise.resolve();
  let status;
  try {
    await tab.waitForFunction('window.burrowExitCode !== undefined', { timeout: timeoutMs, polling: 200 });
    status = await tab.evaluate('window.burrowExitCode');
  } catch (e) {
    status = 'timeout';
    lines.push('run: ' + e.message);
  }
  await duringDone;
  if (duringError) lines.push('run: ' + duringError.message);
  const build = await tab.evaluate('window.burrowBuild').catch(() => undefined);
  return { status: duringError ? 'harness' : status, build, lines, stamps, tab, seconds: (Date.now() - started) / 1000 };
}

// ---- what runs -----------------------------------------------------------------------------
// The game's y points up from the bottom edge; the page's down from the top.
const cssPoint = (viewport, x, y) => ({ x: x / viewport.deviceScaleFactor,
  y: viewport.height - y / viewport.deviceScaleFactor });

async function fingerOnJoystick({ tab, waitForLine }, viewport, seconds) {
  await waitForLine('信号执行了');
  // The stick's own drag in the flows: 250,200 pushed to 250,320 (forward).
  const from = cssPoint(viewport, 250, 200);
  const to = cssPoint(viewport, 250, 320);
  await tab.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 10; ++i) {
    await tab.touchscreen.touchMove(from.x, from.y + (to.y - from.y) * i / 10);
    await new Promise((r) => setTimeout(r, 16));
  }
  await new Promise((r) => setTimeout(r, seconds * 1000));
  await tab.touchscreen.touchEnd();
}

const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };

function report(name, result, extra = '') {
  const ok = result.status === 0;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name} (${result.seconds.toFixed(1)} s${extra})`);
  if (!ok) {
    console.log(`  status ${result.status}; last lines:`);
    for (const l of result.lines.slice(-15)) console.log('  | ' + l);
  }
  return ok;
}

async function smoke(port, build) {
  const profile = tempDir('burrow-profile-');
  const browser = await launch(profile);
  try {
    const result = await runPage(browser, port, {
      script: '/web-tests/smoke.txt', viewport: { ...desktop, hasTouch: true },
      args: ['--stats', '--prefs', '/tmp/prefs.db'],
      during: (context) => fingerOnJoystick(context, desktop, 3),
    });
    // The page picks the build by what it was served with.
    if (result.status === 0 && result.build !== build) {
      result.status = 'build';
      result.lines.push(`run: the page took the ${result.build} build, not the ${build} one`);
    }
    // The start screen is interactive once its panel is built.
    const ready = result.lines.findIndex((l) => l.includes('panel StartScenePanel/StartPanel built'));
    for (const l of result.lines) if (l.includes('stats: ') || l.startsWith('burrow: page ready')) console.log('  ' + l);
    return report(`smoke (${build})`, result, ready >= 0 ? `, start screen after ${result.stamps[ready]} ms` : ', no start screen');
  } finally {
    await browser.close();
  }
}

// How the suite runs each flow natively: a fresh store, --seconds 600; the front end's pair
// shares one store across two launches (here two browser launches on one profile).
const persistence = ['front_end_unlock', 'front_end_persisted'];

async function oneFlow(port, name) {
  const profile = tempDir('burrow-profile-');
  const browser = await launch(profile);
  try {
    const result = await runPage(browser, port, { script: `/flows/${name}.txt`, viewport: desktop,
      args: ['--dt', frameStep, '--seconds', '600', '--prefs', '/tmp/prefs.db'] });
    return report(name, result);
  } finally {
    await browser.close();
  }
}

async function persistedPair(port) {
  const profile = tempDir('burrow-profile-');
  const results = [];
  for (const name of persistence) {
    // A new browser each time, as a player closes the tab and comes back: the store is the
    // page's own, in IndexedDB.
    const browser = await launch(profile);
    try {
      const result = await runPage(browser, port, { script: `/flows/${name}.txt`, viewport: desktop,
        args: ['--dt', frameStep, '--seconds', '600'] });
      await result.tab.waitForFunction('!Module.burrowPrefsSynced || Module.burrowPrefsSynced()', { timeout: 10000 });
      results.push(report(name, result));
    } finally {
      await browser.close();
    }
  }
  return results;
}

async function flows(port, names) {
  const all = fs.readdirSync(flowsDir).filter((f) => f.endsWith('.txt') && f !== 'CMakeLists.txt').map((f) => f.slice(0, -4)).sort();
  const chosen = names.length ? all.filter((n) => names.includes(n)) : all;
  const single = chosen.filter((n) => !persistence.includes(n));
  const results = [];
  const queue = [...single];
  const worker = async () => {
    while (queue.length) results.push(await oneFlow(port, queue.shift()));
  };
  const pair = chosen.some((n) => persistence.includes(n)) ? persistedPair(port) : Promise.resolve([]);
  await Promise.all([...Array(Math.max(1, jobs)).keys()].map(worker));
  results.push(...(await pair));
  return results;
}

// The start screen, the select scene and a battle with a finger on the joystick, each at a
// desktop's size and at a phone's, portrait and landscape, at a pixel ratio of 3.
async function shots(port, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const sizes = [['1280x720', desktop], ['390x844', { width: 390, height: 844, deviceScaleFactor: 3 }],
    ['844x390', { width: 844, height: 390, deviceScaleFactor: 3 }]];
  const results = [];
  const only = option('--only', '');
  for (const [label, viewport] of sizes) {
    if (only && label !== only) continue;
    const profile = tempDir('burrow-profile-');
    const browser = await launch(profile);
    try {
      const result = await runPage(browser, port, {
        script: `/web-tests/shots.txt?scale=${viewport.deviceScaleFactor}`, viewport: { ...viewport, isMobile: viewport.deviceScaleFactor > 1, hasTouch: true },
        args: ['--dt', frameStep, '--prefs', '/tmp/prefs.db'],
      });
      if (result.status === 0) {
        for (const shot of ['start', 'select', 'battle']) {
          const png = await result.tab.evaluate((p) => Array.from(FS.readFile(p)), `/shots/${shot}.png`);
          fs.writeFileSync(path.join(dir, `web-${shot}-${label}.png`), Buffer.from(png));
        }
      }
      results.push(report(`shots ${label}`, result));
    } finally {
      await browser.close();
    }
  }
  return results;
}

// ---- main ----------------------------------------------------------------------------------
if (!fs.existsSync(path.join(page, 'index.html'))) {
  console.error('run: no build-web/index.html; run scripts/web first');
  process.exit(2);
}
if (spawnSync('taskset', ['--version']).error) {
  console.error('run: taskset (util-linux) is missing');
  process.exit(2);
}
const notIsolated = argv.includes('--not-isolated');
const servers = {};
const portOf = async (isolated) => {
  servers[isolated] ??= await serve(isolated);
  return servers[isolated].address().port;
};
let results = [];
try {
  if (argv.includes('--smoke')) {
    if (!notIsolated) results.push(await smoke(await portOf(true), 'threads'));
    results.push(await smoke(await portOf(false), 'single'));
  } else {
    const port = await portOf(!notIsolated);
    if (argv.includes('--shots')) results = await shots(port, path.resolve(option('--shots', 'docs/shots')));
    else results = await flows(port, argv.filter((a, i) => !a.startsWith('--') && !['--jobs', '--cores', '--only'].includes(argv[i - 1])));
  }
} finally {
  for (const server of Object.values(servers)) server.close();
}
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(results.length && passed === results.length ? 0 : 1);
