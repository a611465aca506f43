// What the web page's tests and benchmark share: the page's own server
// (tools/web/serve.sh) on a free loopback port, Debian's Chromium or
// Firefox ESR (BROWSER=firefox) run headless by puppeteer-core, the native
// recorder's view of the same run, frames.raw read back and a wait on the
// page's status.
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const web_dir = process.env.WEB_DIR || path.join(root, 'build/web');
export const recorder = process.env.RECORDER || path.join(root, 'build/out/recorder');
const frames_to_rgb = process.env.FRAMES_TO_RGB || path.join(root, 'build/tools/video/frames_to_rgb');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';
export const engine = process.env.BROWSER || 'chromium';

async function load_puppeteer() {
    try {
        return (await import('puppeteer-core')).default;
    } catch (e) {
        throw new Error('puppeteer-core is not installed in tests/web (tools/scripts/install-deps.sh installs it)');
    }
}

// The page's server, on a port of its own.
export function serve() {
    const server = spawn(path.join(root, 'tools/web/serve.sh'), ['0', web_dir], {stdio: ['ignore', 'pipe', 'pipe']});
    return new Promise((resolve, reject) => {
        let said = '';
        server.on('exit', (code) => reject(new Error(`serve.sh ended (${code}): ${said}`)));
        server.stderr.on('data', (d) => { said += d; });
        server.stdout.on('data', (d) => {
            said += d;
            const port = /port (\d+)/.exec(said);
            if (port) resolve({origin: `http://127.0.0.1:${port[1]}`, stop: () => server.kill()});
        });
    });
}

// The browser the tests run in (engine), without a window. Chromium's sound
// is muted; as root it needs no sandbox.
export async function browser() {
    return engine === 'firefox' ? launch_firefox() : launch_chromium();
}

async function launch_chromium() {
    if (!fs.existsSync(chromium)) throw new Error(`no ${chromium} (tools/scripts/install-deps.sh installs it)`);
    const puppeteer = await load_puppeteer();
    const args = ['--disable-gpu', '--mute-audio', '--no-first-run', '--no-default-browser-check'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return puppeteer.launch({executablePath: chromium, headless: true, args: args});
}

// Firefox starts its sound output only on a sound server: on a machine
// without one it gets a PulseAudio of its own whose only output is a null
// sink, which plays in real time and silently. It goes when the browser does.
async function launch_firefox() {
    if (!fs.existsSync(firefox)) throw new Error(`no ${firefox} (tools/scripts/install-deps.sh installs it)`);
    const puppeteer = await load_puppeteer();
    const sound = await sound_server();
    const launched = puppeteer.launch({browser: 'firefox', executablePath: firefox, headless: true,
                                       env: {...process.env, PULSE_SERVER: `unix:${sound.socket}`}});
    const firefox_browser = await launched.catch((e) => {
        sound.stop();
        throw e;
    });
    const close = firefox_browser.close.bind(firefox_browser);
    firefox_browser.close = async () => {
        await close();
        sound.stop();
    };
    return firefox_browser;
}

async function sound_server() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web_test_sound_'));
    const socket = path.join(folder, 'native');
    const server = spawn('pulseaudio', ['--daemonize=no', '-n', '--exit-idle-time=-1', '--use-pid-file=no',
                                        '--log-target=stderr', '--log-level=error', '-L', 'module-null-sink',
                                        '-L', `module-native-protocol-unix auth-anonymous=1 socket=${socket}`],
                         {stdio: ['ignore', 'ignore', 'pipe'], env: {...process.env, HOME: folder, XDG_RUNTIME_DIR: folder}});
    let said = '';
    server.stderr.on('data', (d) => { said += d; });
    const ended = new Promise((resolve) => {
        server.on('exit', resolve);
        server.on('error', (e) => resolve(said += e.message));
    });
    const stop = () => {
        server.kill();
        fs.rmSync(folder, {recursive: true, force: true});
    };
    for (const since = performance.now(); !fs.existsSync(socket);) {
        const gone = await Promise.race([ended, sleep(20).then(() => null)]);
        if (gone !== null || performance.now() - since > 10000) {
            stop();
            throw new Error(`pulseaudio did not start (tools/scripts/install-deps.sh installs it): ${said}`);
        }
    }
    return {socket: socket, stop: stop};
}

// A page of `browser` with every request it makes listed in `requests` and
// the errors it throws in `errors`; `prepare`, if given, is done to the
// page before it loads `url` (a viewport, a script of its own).
export async function open_page(browser, url, prepare) {
    const page = await browser.newPage();
    page.requests = [];
    page.errors = [];
    page.on('request', (r) => page.requests.push(r.url()));
    page.on('pageerror', (e) => page.errors.push(e.message));
    if (prepare) await prepare(page);
    await page.goto(url);
    return page;
}

export async function page_status(page) { return page.evaluate(() => window.pilmo); }

export async function wait_for_state(page, states, timeout_ms) {
    await page.waitForFunction((s) => window.pilmo && s.includes(window.pilmo.state), {timeout: timeout_ms, polling: 20},
                               states);
    return page_status(page);
}

// The canvas as it is now and the machine's frame on show, read together.
export async function canvas_now(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
        return {frame: window.pilmo.frame, width: canvas.width, height: canvas.height, rgba: btoa(text)};
    }).then((c) => ({...c, rgba: Buffer.from(c.rgba, 'base64')}));
}

// What lies over the picture now, on the overlay's own 640x400 grid: the
// number of pixels drawn in the regions of the pause mark (the top right
// corner), the viewer's keys (the middle) and the play-again line (the
// bottom), and the columns the bottom's drawing spans.
export async function overlay_now(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('overlay');
        const alpha = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const regions = {corner: [440, 0, 640, 60], middle: [150, 100, 490, 300], bottom: [0, 330, 640, 400]};
        const drawn = {};
        let bottom_left = canvas.width, bottom_right = -1;
        for (const [name, [left, top, right, bottom]] of Object.entries(regions)) {
            drawn[name] = 0;
            for (let y = top; y < bottom; ++y)
                for (let x = left; x < right; ++x) {
                    if (alpha[(y * canvas.width + x) * 4 + 3] === 0) continue;
                    ++drawn[name];
                    if (name === 'bottom') {
                        bottom_left = Math.min(bottom_left, x);
                        bottom_right = Math.max(bottom_right, x);
                    }
                }
        }
        drawn.bottom_columns = bottom_right < 0 ? 0 : bottom_right - bottom_left + 1;
        return drawn;
    });
}

// The native recorder's run with `options`, in a folder of its own: its
// summary.txt's text and the folder.
export function record_natively(options) {
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'web_test_native_'));
    try {
        execFileSync(recorder, ['--quiet', '--out', out, ...options], {stdio: 'pipe'});
    } catch (e) {
        if (e.status !== 124) throw e;  // a time limit that was asked for
    }
    return {summary: fs.readFileSync(path.join(out, 'summary.txt'), 'utf8'), out: out};
}

// The frames of a frames.raw, by number: the picture's size and its RGBA as
// the page draws it (the DAC's 6 bits made 8), through the recorder's own
// reader (frames_to_rgb --each: every frame at its own size, as PPM
// pictures one after another).
export function read_frames(file) {
    const ppm = execFileSync(frames_to_rgb, ['--each', file], {maxBuffer: 1 << 30});
    const frames = new Map();
    for (let at = 0, number = 0; at < ppm.length; ++number) {
        const header = /^P6\n(\d+) (\d+)\n255\n/.exec(ppm.subarray(at, at + 32).toString('latin1'));
        if (!header) throw new Error(`frames_to_rgb --each: no picture header at byte ${at}`);
        const width = Number(header[1]), height = Number(header[2]);
        const rgb = ppm.subarray(at + header[0].length, at + header[0].length + width * height * 3);
        at += header[0].length + rgb.length;
        const rgba = Buffer.alloc(width * height * 4, 255);
        for (let i = 0; i < width * height; ++i) rgb.copy(rgba, 4 * i, 3 * i, 3 * i + 3);
        frames.set(number, {width: width, height: height, rgba: rgba});
    }
    return frames;
}

export function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// The page's status once `check` takes it; fails with `what` and the last
// status seen when `timeout_ms` go by first.
export async function until(page, check, what, timeout_ms) {
    const since = performance.now();
    for (;;) {
        const status = await page_status(page);
        if (check(status)) return status;
        assert.ok(performance.now() - since < timeout_ms, `${what}: ${JSON.stringify(status)}`);
        await sleep(20);
    }
}
