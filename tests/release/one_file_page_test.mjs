// The release's page as one file, made from this build's page by the
// release's own command, opened from disk (file://) in headless Chromium (or
// Firefox, BROWSER=firefox): its start picture names the version and the
// licences in small print above the title; a click starts it, its sound
// output (an AudioWorklet) plays the music, the run reaches the closing
// message and a key ends it, and it asks for nothing but itself; its record
// mode, which takes the browser's SHA-256 (a file is a secure context), gives
// the native recorder's summary line for line.
import {test, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {browser, canvas_now, open_page, page_status, record_natively, root, until, wait_for_state, web_dir} from
    '../web/session.mjs';

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'one_file_page_'));
const page_file = path.join(folder, 'pilmo-drask.html');
execFileSync(process.env.PYTHON || 'python3', [path.join(root, 'tools/release/make_one_file_page.py'),
                                                '--web-dir', web_dir, '--out', page_file]);
const page_url = pathToFileURL(page_file).href;
const web_browser = await browser();
after(async () => {
    await web_browser.close();
    fs.rmSync(folder, {recursive: true, force: true});
});

// Nothing but the file itself, and what the page makes in itself.
function assert_asks_for_nothing(page) {
    for (const url of page.requests)
        assert.ok(url === page.url() || url.startsWith('data:') || url.startsWith('blob:'), `a request: ${url}`);
}

test('opened from disk, a click plays it with its sound to the closing message, and it asks for nothing', async () => {
    const page = await open_page(web_browser, page_url);
    await wait_for_state(page, ['idle'], 30000);
    // The small print, in the BIOS's font, lies in the picture's first 20 rows and nowhere else.
    const start = await canvas_now(page);
    const small_print = [146, 146, 178];  // the DAC's 36, 36, 44 made 8 bits
    let below = 0, above = 0;
    for (let i = 0; i < start.width * start.height; ++i) {
        if (start.rgba[4 * i] !== small_print[0] || start.rgba[4 * i + 1] !== small_print[1] ||
            start.rgba[4 * i + 2] !== small_print[2]) continue;
        if (Math.floor(i / start.width) < 20) ++above;
        else ++below;
    }
    assert.ok(above > 200 && below === 0, `small print: ${above} pixels above the title, ${below} below`);
    await page.click('#screen');
    const playing = await until(page, (s) => s.sound.state === 'running' && s.sound.peak > 0.01,
                                'the sound output plays the music', 10000);
    assert.ok(playing.sound.played_frames > 0);
    await until(page, (s) => s.waits_for_key, 'the closing message', 90000);
    await page.keyboard.press('Enter');
    const ended = await until(page, (s) => s.state === 'ended', 'a key ends it at the closing message', 5000);
    assert.ok(ended.frame > 3000, `the run ended at its closing message, frame ${ended.frame}`);
    assert.equal(ended.error, '');
    assert_asks_for_nothing(page);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('opened from disk, its record mode gives the native recorder\'s summary, line for line', async () => {
    const native = record_natively([]);
    fs.rmSync(native.out, {recursive: true, force: true});
    const page = await open_page(web_browser, `${page_url}?mode=record`);
    await page.waitForFunction(() => window.pilmo.runs === 1 && window.pilmo.state !== 'running' &&
                                     window.pilmo.state !== 'starting', {timeout: 120000});
    const status = await page_status(page);
    assert.equal(status.state, 'ended', status.error);
    const summary = await page.$eval('#summary', (e) => e.textContent);
    assert.deepEqual(summary.split('\n'), native.summary.split('\n'));
    assert_asks_for_nothing(page);
    assert.deepEqual(page.errors, []);
    await page.close();
});
