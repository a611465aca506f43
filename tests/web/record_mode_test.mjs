// The page's record mode against the native recorder, in the browser the
// session runs (Chromium, or Firefox with BROWSER=firefox): the same machine
// running the same programs gives the same summary, line for line, digests
// of every sample and every frame included; and further runs on the same
// page, from a click and from a key, give it again (both programs start
// afresh).
import {test, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import {browser, open_page, record_natively, serve, wait_for_state} from './session.mjs';

const server = await serve();
const web_browser = await browser();
after(async () => {
    await web_browser.close();
    server.stop();
});

test('record mode gives the native recorder\'s summary, line for line, and again on runs started by a click and by a key', async () => {
    const native = record_natively([]);
    fs.rmSync(native.out, {recursive: true, force: true});
    const page = await open_page(web_browser, `${server.origin}/?mode=record`);
    const summary_of_run = async (runs) => {
        await page.waitForFunction((n) => window.pilmo.runs === n && window.pilmo.state !== 'running', {timeout: 120000},
                                   runs);
        const status = await page.evaluate(() => window.pilmo);
        assert.equal(status.state, 'ended', status.error);
        return page.$eval('#summary', (e) => e.textContent);
    };
    const first = await summary_of_run(1);
    assert.deepEqual(first.split('\n'), native.summary.split('\n'));
    assert.match(first, /^frames_sha256: [0-9a-f]{64}$/m);
    await page.click('#screen');
    assert.deepEqual((await summary_of_run(2)).split('\n'), native.summary.split('\n'));
    await page.keyboard.press('Enter');
    assert.deepEqual((await summary_of_run(3)).split('\n'), native.summary.split('\n'));
    assert.deepEqual(page.errors, []);
});

test('a record worker that fails, out of memory say, fails the run with its error, rather than leaving it waiting', async () => {
    const page = await open_page(web_browser, `${server.origin}/?mode=record`, (p) => p.evaluateOnNewDocument(() => {
        const Real = Worker;
        window.Worker = function () {
            const failing = new Blob(['throw new RangeError("no room for the frames")'], {type: 'text/javascript'});
            return new Real(URL.createObjectURL(failing));
        };
    }));
    await page.waitForFunction(() => window.pilmo.state === 'failed' || window.pilmo.state === 'ended', {timeout: 120000});
    const status = await page.evaluate(() => window.pilmo);
    assert.equal(status.state, 'failed');
    assert.match(status.error, /no room for the frames/);
    await page.close();
});
