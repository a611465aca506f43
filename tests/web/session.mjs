// What the web page's tests and benchmark share: the page's own server
// (tools/web/serve.sh) on a free loopback port, Debian's Chromium run
// headless by puppeteer-core, the native recorder's view of the same run,
// and frames.raw read back.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const web_dir = process.env.WEB_DIR || path.join(root, 'build/web');
export const recorder = process.env.RECORDER || path.join(root, 'build/out/recorder');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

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

// Chromium without a window, its sound muted; as root it needs no sandbox.
export async function browser() {
    if (!fs.existsSync(chromium)) throw new Error(`no ${chromium} (tools/scripts/install-deps.sh installs it)`);
    const puppeteer = await load_puppeteer();
    const args = ['--disable-gpu', '--mute-audio', '--no-first-run', '--no-default-browser-check'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return puppeteer.launch({executablePath: chromium, headless: true, args: args});
}

// A page of `browser` with every request it makes listed in `requests`.
export async function open_page(browser, url) {
    const page = await browser.newPage();
    page.requests = [];
    page.errors = [];
    page.on('request', (r) => page.requests.push(r.url()));
    page.on('pageerror', (e) => page.errors.push(e.message));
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

// The frames of a frames.raw, by number: the picture's size and, unless it
// repeats the one before, its RGBA as the page draws it (the DAC's 6 bits
// made 8).
export function read_frames(file) {
    const raw = fs.readFileSync(file);
    const frames = new Map();
    let at = 16, last = null;
    while (at + 24 <= raw.length) {
        const number = Number(raw.readBigUInt64LE(at));
        const repeat = raw[at + 17] !== 0;
        const width = raw.readUInt16LE(at + 20), height = raw.readUInt16LE(at + 22);
        at += 24;
        if (!repeat) {
            const dac = raw.subarray(at, at + 768), pixels = raw.subarray(at + 768, at + 768 + width * height);
            at += 768 + width * height;
            const rgba = Buffer.alloc(width * height * 4);
            const eight = (six) => (six << 2) | (six >> 4);
            for (let i = 0; i < pixels.length; ++i) {
                const c = pixels[i] * 3;
                rgba[4 * i] = eight(dac[c]);
                rgba[4 * i + 1] = eight(dac[c + 1]);
                rgba[4 * i + 2] = eight(dac[c + 2]);
                rgba[4 * i + 3] = 255;
            }
            last = {width: width, height: height, rgba: rgba};
        }
        frames.set(number, last);
    }
    return frames;
}

export function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }
