// The page on a phone, as Chromium's touch emulation gives one (a phone-sized
// viewport, touch events, the mobile viewport rules): the picture keeps 4:3
// and fits in portrait and in landscape; the page neither scrolls nor zooms
// under a double tap; a small button stands in for F11; a tap starts the run
// and, at the closing message, ends it; the play-again line then names a tap.
import {test, after} from 'node:test';
import assert from 'node:assert/strict';

import {browser, open_page, overlay_now, page_status, serve, sleep, until, wait_for_state} from './session.mjs';

const server = await serve();
const web_browser = await browser();
after(async () => {
    await web_browser.close();
    server.stop();
});

const portrait = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const landscape = {...portrait, width: 844, height: 390, isLandscape: true};

// Where the picture and the button lie, how far the page has scrolled and zoomed.
async function layout(page) {
    return page.evaluate(() => {
        const box = (e) => {
            const r = e.getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height};
        };
        const scroller = document.scrollingElement;
        return {
            viewport: {width: innerWidth, height: innerHeight},
            picture: box(document.getElementById('screen')),
            overlay: box(document.getElementById('overlay')),
            button: document.getElementById('fullscreen').hidden ? null : box(document.getElementById('fullscreen')),
            scrollable: scroller.scrollHeight > innerHeight || scroller.scrollWidth > innerWidth,
            scroll: [scrollX, scrollY],
            zoom: visualViewport.scale,
        };
    });
}

function assert_four_by_three(at, where) {
    const {picture, overlay, viewport} = at;
    assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01, `${where}: ${picture.width}x${picture.height}`);
    assert.ok(Math.abs(Math.max(picture.width / viewport.width, picture.height / viewport.height) - 1) < 0.01,
              `${where}: the picture fills the width or the height: ${JSON.stringify(at)}`);
    assert.ok(picture.left >= 0 && picture.top >= 0 && picture.left + picture.width <= viewport.width + 0.5 &&
              picture.top + picture.height <= viewport.height + 0.5, `${where}: the picture fits: ${JSON.stringify(at)}`);
    assert.deepEqual(overlay, picture, `${where}: what is shown over the picture lies on it`);
    assert.equal(at.scrollable, false, `${where}: nothing to scroll`);
}

async function double_tap(page, x, y) {
    await page.touchscreen.tap(x, y);
    await sleep(60);
    await page.touchscreen.tap(x, y);
    await sleep(600);  // a zoom would have begun by now
}

test('on a phone: 4:3 either way up, no scrolling or zooming, a fullscreen button, taps to start and to end', async () => {
    const page = await open_page(web_browser, `${server.origin}/`, (p) => p.setViewport(portrait));
    await wait_for_state(page, ['idle'], 30000);

    let at = await layout(page);
    assert_four_by_three(at, 'portrait');
    assert.ok(at.button, 'a fullscreen button where the device has touch');
    assert.ok(at.button.width <= 48 && at.button.height <= 48, `a small one: ${JSON.stringify(at.button)}`);
    assert.ok(at.button.top >= at.picture.top + at.picture.height, 'in portrait it lies below the picture');

    // Below the picture, where a finger finds only the page.
    await double_tap(page, at.viewport.width / 2, at.viewport.height - 60);
    at = await layout(page);
    assert.equal(at.zoom, 1, 'a double tap does not zoom');
    assert.deepEqual(at.scroll, [0, 0], 'nor scroll');
    assert.equal((await page_status(page)).state, 'idle', 'a tap beside the picture starts nothing');

    await page.touchscreen.tap(at.picture.left + at.picture.width / 2, at.picture.top + at.picture.height / 2);
    await until(page, (s) => s.state === 'running' && s.frame > 30, 'a tap starts the run', 5000);
    await double_tap(page, at.picture.left + at.picture.width / 2, at.picture.top + at.picture.height / 2);
    at = await layout(page);
    assert.equal(at.zoom, 1, 'a double tap on the picture does not zoom');
    assert.deepEqual(at.scroll, [0, 0]);
    assert.equal((await page_status(page)).state, 'running', 'taps while the intro plays change nothing');

    await page.setViewport(landscape);
    await sleep(100);
    at = await layout(page);
    assert_four_by_three(at, 'landscape');
    assert.ok(at.button.left >= at.picture.left + at.picture.width, 'in landscape it lies beside the picture');

    await page.touchscreen.tap(at.button.left + at.button.width / 2, at.button.top + at.button.height / 2);
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('screen_box'),
                               {timeout: 2000});
    await page.touchscreen.tap(at.button.left + at.button.width / 2, at.button.top + at.button.height / 2);
    await page.waitForFunction(() => document.fullscreenElement === null, {timeout: 2000});
    assert.equal((await page_status(page)).state, 'running', 'the button leaves the run as it was');

    await until(page, (s) => s.waits_for_key, 'the closing message', 90000);
    await page.touchscreen.tap(at.picture.left + at.picture.width / 2, at.picture.top + at.picture.height / 2);
    const ended = await until(page, (s) => s.state === 'ended', 'a tap ends the closing message', 2000);
    assert.equal(ended.runs, 1);
    const over = await overlay_now(page);
    // TAP OR ANY KEY TO PLAY AGAIN: 28 letters of 16 columns, in a box 8 wider each side.
    assert.equal(over.bottom_columns, 28 * 16 + 16, 'the play-again line names a tap');
    assert.deepEqual(page.errors, []);
    await page.close();
});
