// Your own music on the page, in the browser the session runs: a module
// picked with the start screen's button or dropped onto the page plays the
// intro in place of NOT_A_.MOD, through the launcher's loader in the
// machine. A silent module built here plays silence where NOT_A_.MOD is
// loud; an empty file and a file that is no module play as the loader reads
// them; a module the loader refuses (8 channels, 244 patterns) gets the
// launcher's own behaviour, straight to its closing message, and one line
// on the page that names it and the loader's error.
import {test, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {browser, open_page, page_status, serve, sleep, until, wait_for_state} from './session.mjs';

const server = await serve();
const web_browser = await browser();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web_own_music_'));
after(async () => {
    await web_browser.close();
    server.stop();
    fs.rmSync(folder, {recursive: true, force: true});
});

// The header of a 31-sample module naming pattern `last` (song length 1),
// with `patterns` of empty cells after it; what is missing reads as empty.
function module(signature, last, patterns) {
    const header = Buffer.alloc(1084);
    header[950] = 1;
    header[952] = last;
    header.write(signature, 1080, 'latin1');
    return Buffer.concat([header, Buffer.alloc(patterns * 1024)]);
}
const files = {
    'silent.mod': module('M.K.', 0, 1),
    'large.mod': module('8CHN', 243, 0),
    'empty.mod': Buffer.alloc(0),
    'notes.txt': Buffer.from('not a module\n'.repeat(400)),
};
for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);

async function idle_page() {
    const page = await open_page(web_browser, `${server.origin}/`);
    await wait_for_state(page, ['idle'], 30000);
    assert.equal(await page.$eval('#own_music', (b) => b.hidden), false, 'the button on the start screen');
    return page;
}

// Picks `name` with the button's file input; the run starts with it.
async function pick(page, name) {
    const input = await page.$('#module_file');
    await input.uploadFile(path.join(folder, name));
    return until(page, (s) => s.state === 'running' && s.module === name, `${name} picked`, 5000);
}

// The loudest the sound output played over `ms` of the run.
async function loudest_for(page, ms) {
    let most = 0;
    for (const since = performance.now(); performance.now() - since < ms; await sleep(20))
        most = Math.max(most, (await page_status(page)).sound.peak);
    return most;
}

test('a module picked with the button plays in place of NOT_A_.MOD; NOT_A_.MOD itself is heard', async () => {
    const page = await idle_page();
    await pick(page, 'silent.mod');
    assert.equal(await page.$eval('#own_music', (b) => b.hidden), true, 'no button while it plays');
    await until(page, (s) => s.sound.state === 'running', 'the sound output runs', 5000);
    assert.ok(await loudest_for(page, 2000) < 0.001, 'a silent module plays silence');
    assert.equal((await page_status(page)).module_line, '');
    await page.keyboard.press('Escape');
    await wait_for_state(page, ['ended'], 10000);
    assert.deepEqual(page.errors, []);

    const folders = await idle_page();
    await folders.click('#screen');
    await until(folders, (s) => s.state === 'running', 'the intro runs', 5000);
    assert.ok(await loudest_for(folders, 3000) > 0.01, 'NOT_A_.MOD is heard');
    await folders.close();
    await page.close();
});

test('a module dropped onto the page plays; an empty file and one that is no module play as the loader reads them, and a line says so', async () => {
    for (const name of ['silent.mod', 'empty.mod', 'notes.txt']) {
        const page = await idle_page();
        const bytes = fs.readFileSync(path.join(folder, name)).toString('base64');
        await page.evaluate((name, bytes) => {
            const data = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
            const dropped = new DataTransfer();
            dropped.items.add(new File([data], name));
            document.getElementById('screen').dispatchEvent(
                new DragEvent('drop', {dataTransfer: dropped, bubbles: true, cancelable: true}));
        }, name, bytes);
        await until(page, (s) => s.state === 'running' && s.module === name, `${name} dropped`, 5000);
        await sleep(1500);
        const status = await page_status(page);
        assert.equal(status.state, 'running', `${name}: the intro plays`);
        assert.equal(status.waits_for_key, false, `${name}: not at the closing message`);
        assert.equal(status.module_line, name === 'silent.mod' ? '' :
            `${name}: no 31-sample module's signature at byte 1080, so the launcher's loader read it as a ` +
            '15-sample module', `${name}: what the page says of it`);
        if (name !== 'notes.txt') assert.ok(await loudest_for(page, 500) < 0.001, `${name}: silence`);
        assert.deepEqual(page.errors, []);
        await page.close();
    }
});

test('a module the loader refuses: one line on the page, and the launcher goes on as it does on DOS', async () => {
    const page = await idle_page();
    await pick(page, 'large.mod');
    await until(page, (s) => s.waits_for_key, 'the closing message', 10000);
    // Told at the first timer interrupt after the player starts: the BIOS's
    // own, 55 ms apart, once the launcher has stopped the player again.
    const status = await until(page, (s) => s.module_line !== '', 'the line', 1000);
    assert.equal(status.module_line, "large.mod: the launcher's loader refused it: load error 3, " +
                                     "not enough DOS memory for its patterns or the loader's buffer");
    assert.equal(await page.$eval('#module_line', (p) => p.textContent), status.module_line);
    // The key the closing message waits for ends the run; the button is back.
    await page.click('#screen');
    await wait_for_state(page, ['ended'], 10000);
    assert.equal(await page.$eval('#own_music', (b) => b.hidden), false);
    assert.deepEqual(page.errors, []);
    await page.close();
});
