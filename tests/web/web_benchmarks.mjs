// node tests/web/web_benchmarks.mjs [ROUNDS] [SECONDS]
// The web page's two speed figures, side by side with the native build in
// one run (not a test; ctest does not run it):
// - record mode: the whole run in virtual time, summary and digests
//   included (and the machine's run alone), as times real time, beside the
//   native recorder (default recording, files written) in alternating
//   rounds (5 unless told);
// - real time: the share of the page's main thread that is busy while the
//   intro plays, from a performance trace of SECONDS (10 unless told).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';

import {browser, open_page, recorder, serve, sleep, wait_for_state} from './session.mjs';

const rounds = Number(process.argv[2] || 5);
const trace_seconds = Number(process.argv[3] || 10);

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function native_run_seconds() {
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'web_benchmark_'));
    const started = performance.now();
    execFileSync(recorder, ['--quiet', '--out', out]);
    const seconds = (performance.now() - started) / 1000;
    const virtual_seconds = Number(/virtual_seconds: ([0-9.]+)/.exec(fs.readFileSync(path.join(out, 'summary.txt')))[1]);
    fs.rmSync(out, {recursive: true, force: true});
    return {seconds, virtual_seconds};
}

async function web_run_seconds(chromium, origin) {
    const page = await open_page(chromium, `${origin}/?mode=record`);
    await page.waitForFunction(() => window.pilmo.runs === 1 && window.pilmo.state === 'ended', {timeout: 120000});
    const record = await page.evaluate(() => window.pilmo.record);
    await page.close();
    return record;
}

// Busy share of the page's main thread over the traced stretch of wall
// time: its top-level tasks, the outermost where they nest. Of the
// renderers' main threads, the page's is the busiest.
function main_thread_busy(trace) {
    const events = trace.traceEvents;
    const span = (list) => Math.max(...list.map((e) => e.ts + e.dur)) - Math.min(...list.map((e) => e.ts));
    let busiest = 0;
    for (const thread of events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain')) {
        const on_thread = events.filter((e) => e.pid === thread.pid && e.tid === thread.tid && e.ph === 'X' && e.dur);
        const tasks = on_thread.filter((e) => e.name === 'ThreadControllerImpl::RunTask').sort((a, b) => a.ts - b.ts);
        if (tasks.length === 0) continue;
        let busy = 0, until = -Infinity;
        for (const t of tasks) {
            const end = t.ts + t.dur;
            if (end <= until) continue;
            busy += end - Math.max(t.ts, until);
            until = end;
        }
        busiest = Math.max(busiest, busy / span(on_thread));
    }
    return busiest;
}

const server = await serve();
const chromium = await browser();
try {
    await web_run_seconds(chromium, server.origin);  // the browser's caches warm, the module compiled once
    const native = [], web = [], web_machine = [];
    let virtual_seconds = 0;
    for (let i = 0; i < rounds; ++i) {
        const n = native_run_seconds();
        native.push(n.seconds);
        virtual_seconds = n.virtual_seconds;
        const w = await web_run_seconds(chromium, server.origin);
        web.push(w.seconds);
        web_machine.push(w.run_seconds);
    }
    const n = median(native), w = median(web), m = median(web_machine);
    const times = (seconds) => `${seconds.toFixed(3)} s (${(virtual_seconds / seconds).toFixed(1)}x real time)`;
    console.log(`record mode, whole run (${virtual_seconds.toFixed(3)} s of virtual time), median of ${rounds}:`);
    console.log(`  native recorder       ${times(n)}`);
    console.log(`  web page              ${times(w)}, of which the machine's run ${times(m)}`);
    console.log(`  web / native          ${(w / n).toFixed(2)}`);
    console.log(`  load average          ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);

    const page = await open_page(chromium, `${server.origin}/`);
    await wait_for_state(page, ['idle'], 30000);
    await page.click('#screen');
    await wait_for_state(page, ['running'], 5000);
    await sleep(1000);
    const file = path.join(os.tmpdir(), `web_benchmark_trace_${process.pid}.json`);
    await page.tracing.start({path: file, categories: ['toplevel', 'devtools.timeline']});
    await sleep(trace_seconds * 1000);
    await page.tracing.stop();
    const trace = JSON.parse(fs.readFileSync(file, 'utf8'));
    fs.rmSync(file, {force: true});
    const status = await page.evaluate(() => window.pilmo);
    console.log(`real time, ${trace_seconds} s traced (frame ${status.frame}, sound ${status.sound.state}, ` +
                `${status.sound.underruns} underruns):`);
    console.log(`  main thread busy ${(100 * main_thread_busy(trace)).toFixed(1)}% of the time`);
} finally {
    await chromium.close();
    server.stop();
}
