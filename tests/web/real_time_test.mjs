// The page in real time, in the browser the session runs (Chromium, or
// Firefox with BROWSER=firefox), started by a click as a person starts it:
// the canvas shows the machine's own frames (those the native recorder
// records), the title within 2 s; the sound output runs and plays the music,
// at most a moment behind the picture;
// a pause holds the picture, shows its mark over it but never in it (nor in
// a screenshot), and a second press goes on; F1 shows the viewer's keys and
// holds the run, and any key or a click hides them; Escape ends the run, a
// line then says how to play again, and a key plays it again from the start;
// at the closing message F1 goes to the launcher like every key; and nothing
// is fetched from any other place than the page's own server, which serves
// three files of at most 1 MB in all.
import {test, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {browser, canvas_now, open_page, overlay_now, page_status, read_frames, record_natively, serve, sleep,
        until, wait_for_state, web_dir} from './session.mjs';

const server = await serve();
const web_browser = await browser();
after(async () => {
    await web_browser.close();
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

// The page's PNG downloads are kept as the page hands them over, to be read back.
function keep_downloads() {
    const make = URL.createObjectURL;
    window.downloads = [];
    URL.createObjectURL = (blob) => {
        if (blob.type === 'image/png') window.downloads.push(blob);
        return make(blob);
    };
}

// The RGBA pixels of the last PNG the page handed over.
async function last_download(page) {
    const png = await page.evaluate(async () => {
        const image = await createImageBitmap(window.downloads[window.downloads.length - 1]);
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const drawing = canvas.getContext('2d');
        drawing.drawImage(image, 0, 0);
        const pixels = drawing.getImageData(0, 0, image.width, image.height).data;
        let text = '';
        for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
        return {width: image.width, height: image.height, rgba: btoa(text)};
    });
    return {...png, rgba: Buffer.from(png.rgba, 'base64')};
}

async function open_idle_page() {
    const page = await open_page(web_browser, `${server.origin}/`, (p) => p.evaluateOnNewDocument(keep_downloads));
    await wait_for_state(page, ['idle'], 30000);
    return page;
}

test('a click plays the intro with its sound; pause and the keys are shown over it; Escape ends it and says a click or a key plays it again', async () => {
    const page = await open_idle_page();
    const start_picture = await canvas_now(page);
    assert.ok(new Set(start_picture.rgba).size > 3, 'the start button is drawn');
    assert.equal(await page.$eval('#fullscreen', (b) => b.hidden), true, 'no fullscreen button without touch');

    let since = performance.now();
    await page.click('#screen');
    let took = await title_shown(page, since);
    assert.ok(took < 2000, `the title ${took.toFixed(0)} ms after the click, not within 2 s`);
    assert.deepEqual(await overlay_now(page), {corner: 0, middle: 0, bottom: 0, bottom_columns: 0},
                     'nothing over the picture while it plays');

    const playing = await until(page, (s) => s.sound.state === 'running' && s.sound.peak > 0.01,
                                'the sound output plays the music', 5000);
    assert.ok(playing.sound.played_frames > 0);
    // The sound keeps up with the picture from its start, however long the
    // browser took to start its output: what is queued is a moment's worth.
    let most_queued = 0;
    for (const since = performance.now(); performance.now() - since < 1000; await sleep(20))
        most_queued = Math.max(most_queued, (await page_status(page)).sound.queued_seconds);
    assert.ok(most_queued < 0.2, `${most_queued.toFixed(3)} s of sound queued, behind the picture`);

    // Paused: the picture holds, the mark lies over it, and neither the
    // canvas nor a screenshot has it.
    await page.keyboard.press(' ');  // Space
    await until(page, (s) => s.state === 'paused', 'paused', 1000);
    await sleep(300);
    const held = await canvas_now(page);
    let over = await overlay_now(page);
    assert.ok(over.corner > 500 && over.middle === 0 && over.bottom === 0, `the pause mark alone: ${JSON.stringify(over)}`);
    await sleep(1000);
    const still = await canvas_now(page);
    assert.equal(still.frame, held.frame, 'no frame while paused');
    assert.ok(still.rgba.equals(held.rgba), 'the picture holds while paused');
    const native_held = native_frames.get(held.frame);
    if (native_held) assert.ok(held.rgba.equals(native_held.rgba), 'the held picture is the machine\'s own');
    await page.keyboard.down('Control');
    await page.keyboard.press('F5');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => window.downloads.length === 1, {timeout: 2000});
    const screenshot = await last_download(page);
    assert.equal(`${screenshot.width}x${screenshot.height}`, `${held.width}x${held.height}`);
    assert.ok(screenshot.rgba.equals(held.rgba), 'the screenshot is the picture alone, without the pause mark');

    // F1 shows the keys; any key hides them and the pause stays.
    await page.keyboard.press('F1');
    let status = await until(page, (s) => s.keys_shown, 'F1 shows the keys', 1000);
    assert.equal(status.state, 'paused');
    over = await overlay_now(page);
    assert.ok(over.middle > 5000 && over.corner > 500, `the keys and the pause mark: ${JSON.stringify(over)}`);
    await page.keyboard.press('KeyA');
    status = await until(page, (s) => !s.keys_shown, 'a key hides the keys', 1000);
    assert.equal(status.state, 'paused', 'hiding the keys leaves the pause as it was');
    assert.equal((await overlay_now(page)).middle, 0);

    await page.keyboard.press(' ');  // Space
    await until(page, (s) => s.state === 'running' && s.frame > held.frame + 10, 'going on after the pause', 2000);
    assert.equal((await overlay_now(page)).corner, 0, 'the pause mark goes with the pause');

    // F1 while it plays holds it; a click hides the keys and it goes on.
    await page.keyboard.press('F1');
    status = await until(page, (s) => s.keys_shown && s.state === 'paused', 'F1 holds the run', 1000);
    await sleep(300);
    const held_by_keys = (await page_status(page)).frame;
    await sleep(500);
    assert.equal((await page_status(page)).frame, held_by_keys, 'no frame while the keys are shown');
    await page.click('#screen');
    await until(page, (s) => !s.keys_shown && s.state === 'running' && s.frame > held_by_keys + 10,
                'a click hides the keys and the run goes on', 2000);
    assert.deepEqual(await overlay_now(page), {corner: 0, middle: 0, bottom: 0, bottom_columns: 0});

    // A held key does the viewer's own keys once, as in the window: F1's
    // repeat leaves the keys shown rather than hiding them.
    await page.keyboard.down('F1');
    await until(page, (s) => s.keys_shown, 'F1 held shows the keys', 1000);
    await page.keyboard.down('F1');  // a repeat
    await sleep(200);
    assert.equal((await page_status(page)).keys_shown, true, "F1's repeat leaves the keys shown");
    await page.keyboard.up('F1');
    await page.click('#screen');
    await until(page, (s) => !s.keys_shown && s.state === 'running', 'a click hides them again', 2000);

    await page.keyboard.press('Escape');
    const ended = await until(page, (s) => s.state === 'ended', 'Escape ends the run', 1000);
    assert.equal(ended.runs, 1);
    over = await overlay_now(page);
    assert.ok(over.bottom > 2000 && over.corner === 0 && over.middle === 0, `the play-again line alone: ${JSON.stringify(over)}`);
    // CLICK OR ANY KEY TO PLAY AGAIN: 30 letters of 16 columns, in a box 8 wider each side.
    assert.equal(over.bottom_columns, 30 * 16 + 16);

    since = performance.now();
    await page.keyboard.press('Enter');
    await until(page, (s) => s.runs === 2 && s.frame < title_first_frame, 'a second run from the start', 2000);
    assert.equal((await overlay_now(page)).bottom, 0, 'the line goes when the run starts again');
    took = await title_shown(page, since);
    assert.ok(took < 2000, `the title again ${took.toFixed(0)} ms after the key, not within 2 s`);

    for (const url of page.requests)
        assert.ok(url.startsWith('data:') || new URL(url).origin === server.origin, `a request elsewhere: ${url}`);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('at the closing message every key goes to the launcher, F1 too, and ends it', async () => {
    const page = await open_idle_page();
    await page.click('#screen');
    await until(page, (s) => s.waits_for_key, 'the closing message', 90000);
    await page.keyboard.press('F1');
    const ended = await until(page, (s) => s.state === 'ended', 'F1 ends the closing message', 2000);
    assert.equal(ended.keys_shown, false);
    assert.ok(ended.frame > 3000, `the run ended at its closing message, frame ${ended.frame}`);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('the page is its three files, at most 1 MB in all', () => {
    const files = fs.readdirSync(web_dir).sort();
    assert.deepEqual(files, ['index.html', 'pilmo.js', 'pilmo.wasm']);
    const bytes = files.reduce((sum, f) => sum + fs.statSync(path.join(web_dir, f)).size, 0);
    assert.ok(bytes <= 1000000, `${bytes} bytes`);
});
