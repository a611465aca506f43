// The page in real time, started by a click as a person starts it: the
// canvas shows the machine's own frames (those the native recorder records),
// the title within 2 s; the sound output runs and plays the music; a pause
// holds the picture and a second press goes on; Escape ends the run and a
// click plays it again from the start; and nothing is fetched from any
// other place than the page's own server, which serves three files of at
// most 1 MB in all.
import {test, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {browser, canvas_now, open_page, page_status, read_frames, record_natively, serve, sleep, wait_for_state,
        web_dir} from './session.mjs';

const server = await serve();
const chromium = await browser();
after(async () => {
    await chromium.close();
    server.stop();
});

const native = record_natively(['--max-seconds', '4', '--no-trace']);
const native_frames = read_frames(path.join(native.out, 'frames.raw'));
fs.rmSync(native.out, {recursive: true, force: true});
const title_first_frame = 30;  // the title's first picture, dark, as the fade begins
const title_lit_frame = 64;    // the fade well under way, the colours plain to see

// Waits until the canvas shows the title well lit, every frame it is seen
// with exactly as the native recorder has it; the milliseconds it took.
async function title_shown(page, since) {
    for (;;) {
        const now = await canvas_now(page);
        const expected = native_frames.get(now.frame);
        if (now.frame >= title_first_frame && expected) {
            assert.equal(now.width, expected.width);
            assert.equal(now.height, expected.height);
            assert.ok(now.rgba.equals(expected.rgba), `frame ${now.frame} differs from the native one`);
            if (now.frame >= title_lit_frame) return performance.now() - since;
        }
        assert.ok(performance.now() - since < 10000, `no title after 10 s (frame ${now.frame})`);
        await sleep(20);
    }
}

async function until(page, check, what, timeout_ms) {
    const since = performance.now();
    for (;;) {
        const status = await page_status(page);
        if (check(status)) return status;
        assert.ok(performance.now() - since < timeout_ms, `${what}: ${JSON.stringify(status)}`);
        await sleep(20);
    }
}

test('a click plays the intro with its sound; pause holds it; Escape ends it; a click plays it again', async () => {
    const page = await open_page(chromium, `${server.origin}/`);
    await wait_for_state(page, ['idle'], 30000);
    const start_picture = await canvas_now(page);
    assert.ok(new Set(start_picture.rgba).size > 3, 'the start button is drawn');

    let since = performance.now();
    await page.click('#screen');
    let took = await title_shown(page, since);
    assert.ok(took < 2000, `the title ${took.toFixed(0)} ms after the click, not within 2 s`);

    const playing = await until(page, (s) => s.sound.state === 'running' && s.sound.peak > 0.01,
                                'the sound output plays the music', 5000);
    assert.ok(playing.sound.played_frames > 0);

    await page.keyboard.press('Space');
    await until(page, (s) => s.state === 'paused', 'paused', 1000);
    await sleep(300);
    const held = await canvas_now(page);
    await sleep(1500);
    const still = await canvas_now(page);
    assert.equal(still.frame, held.frame, 'no frame while paused');
    assert.ok(still.rgba.equals(held.rgba), 'the picture holds while paused');

    await page.keyboard.press('Space');
    await until(page, (s) => s.state === 'running' && s.frame > held.frame + 10, 'going on after the pause', 2000);

    await page.keyboard.press('Escape');
    const ended = await until(page, (s) => s.state === 'ended', 'Escape ends the run', 1000);
    assert.equal(ended.runs, 1);

    since = performance.now();
    await page.click('#screen');
    await until(page, (s) => s.runs === 2 && s.frame < title_first_frame, 'a second run from the start', 2000);
    took = await title_shown(page, since);
    assert.ok(took < 2000, `the title again ${took.toFixed(0)} ms after the click, not within 2 s`);

    for (const url of page.requests)
        assert.ok(url.startsWith('data:') || new URL(url).origin === server.origin, `a request elsewhere: ${url}`);
    assert.deepEqual(page.errors, []);
});

test('the page is its three files, at most 1 MB in all', () => {
    const files = fs.readdirSync(web_dir).sort();
    assert.deepEqual(files, ['index.html', 'pilmo.js', 'pilmo.wasm']);
    const bytes = files.reduce((sum, f) => sum + fs.statSync(path.join(web_dir, f)).size, 0);
    assert.ok(bytes <= 1000000, `${bytes} bytes`);
});
