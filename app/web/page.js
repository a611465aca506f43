// The page: starts a run of the machine on a click, a tap or a key, gives it
// the canvas, the sound output and the keys, and keeps the viewer's own keys
// (F1 shows them over the picture). What it shows over the picture, the
// pause mark, the keys and how to play again, lies on a canvas of its own.
// With ?mode=record it runs the machine in virtual time instead and shows
// the lines of the recorder's summary.txt for the run. Every run has a fresh
// instance of the module, made from the one compiled at load. A module
// dropped onto the page or picked with the button on its start screen plays
// in place of NOT_A_.MOD, through the launcher's own loader in the machine.
'use strict';
(function () {
const record_mode = new URLSearchParams(location.search).get('mode') === 'record';
const canvas = document.getElementById('screen');
const drawing = canvas.getContext('2d');
const overlay = document.getElementById('overlay').getContext('2d');
const fullscreen_button = document.getElementById('fullscreen');
// Where the device has touch, a button stands in for F11, and the lines on
// the picture name a tap.
const has_touch = navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
const summary = document.getElementById('summary');
const record_speed = document.getElementById('record_speed');
const own_music_button = document.getElementById('own_music');
const module_file = document.getElementById('module_file');
const module_line = document.getElementById('module_line');

// What the page is doing, for a look from outside (the tests read it).
const status = window.pilmo = {
    state: 'loading',  // then idle, running, paused, ended; failed with `error`
    record_mode: record_mode,
    runs: 0,
    frame: -1,        // the machine's frame on show
    waits_for_key: false,
    keys_shown: false,  // the viewer's keys over the picture, which holds the run
    overlay: [],       // what lies over the picture: pause_mark, viewer_keys, play_again
    sound: {state: 'none', played_frames: 0, queued_seconds: 0, peak: 0, underruns: 0},
    record: null,     // {seconds, virtual_seconds}
    module: '',       // the name of the module given in place of NOT_A_.MOD, if any
    module_line: '',  // what the page says of it: the loader's refusal
    error: '',
};

// --- keys ---

// The page's keys as a PC keyboard's: make code in scan code set 1, and
// whether it is one of the grey keys sent after E0h. What a press means, to
// the viewer or as the BIOS key it makes, the module says, as for the window.
const pc_keys = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06, Digit6: 0x07,
    Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E,
    Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17,
    KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A, BracketRight: 0x1B, Enter: 0x1C, KeyA: 0x1E, KeyS: 0x1F,
    KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
    Quote: 0x28, Backquote: 0x29, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30,
    KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34, Slash: 0x35, NumpadMultiply: 0x37, Space: 0x39,
    F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44,
    F11: 0x57, F12: 0x58, Numpad7: 0x47, Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B,
    Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E, Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52,
    NumpadDecimal: 0x53, IntlBackslash: 0x56, Pause: 0xE1,
};
const grey_keys = {
    NumpadEnter: 0x1C, NumpadDivide: 0x35, Home: 0x47, ArrowUp: 0x48, PageUp: 0x49, ArrowLeft: 0x4B,
    ArrowRight: 0x4D, End: 0x4F, ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
};
// The order of the module's ViewerHold::Step.
const viewer = {to_machine: 0, done: 1, toggle_fullscreen: 2, quit: 3, screenshot: 4};
// The parts of the module's OverlayPicture.
const overlay_parts = {pause_mark: 1, viewer_keys: 2, play_again: 4};
const overlay_for_touch = 8;

// [make code, flags] for the module: 1 grey, 2 Shift, 4 Ctrl, 8 Alt, 16
// Caps Lock, 32 Num Lock; null for a key the PC keyboard lacks.
function key_press(event) {
    const grey = event.code in grey_keys;
    const make = grey ? grey_keys[event.code] : pc_keys[event.code];
    if (make === undefined) return null;
    const flags = (grey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.ctrlKey ? 4 : 0) | (event.altKey ? 8 : 0) |
                  (event.getModifierState('CapsLock') ? 16 : 0) | (event.getModifierState('NumLock') ? 32 : 0);
    return [make, flags];
}

const key_queue = [];  // BIOS keys for the machine, scan << 8 | ASCII
let hold_parts = 0;  // the module's overlay parts of its pause and F1's table, as it last told them
let end_asked = false;
let screenshots = 0;

const screen_box = document.getElementById('screen_box');

function toggle_fullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else screen_box.requestFullscreen().catch(() => {});
}

if (has_touch && document.fullscreenEnabled) {
    fullscreen_button.hidden = false;
    fullscreen_button.addEventListener('click', toggle_fullscreen);
}

// The machine's time is held while paused and while the keys are shown:
// while the module's viewer shows the pause mark.
function held() { return (hold_parts & overlay_parts.pause_mark) !== 0; }

// The page follows the module's viewer, whose pause or table a key or a click may have changed.
function follow_hold(machine) {
    hold_parts = machine._web_viewer_hold();
    status.keys_shown = (hold_parts & overlay_parts.viewer_keys) !== 0;
    status.state = held() ? 'paused' : 'running';
    if (sound.node) sound.node.port.postMessage({paused: held()});
    show_overlay();
}

// What lies over the picture follows the page's state; the module draws it.
let overlay_shown = 0;

function show_overlay() {
    const in_run = status.state === 'running' || status.state === 'paused';
    let parts = in_run ? hold_parts : 0;
    if (status.state === 'ended' && !record_mode) parts |= overlay_parts.play_again;
    status.overlay = Object.keys(overlay_parts).filter((name) => parts & overlay_parts[name]);
    if (parts === overlay_shown) return;
    overlay_shown = parts;
    if (parts === 0) overlay.clearRect(0, 0, overlay.canvas.width, overlay.canvas.height);
    else running._web_show_overlay(parts | (has_touch ? overlay_for_touch : 0));
}

// The picture on show as a PNG, handed to the browser as a download.
function save_screenshot() {
    canvas.toBlob((png) => {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(png);
        link.download = `pilmo_${String(++screenshots).padStart(3, '0')}.png`;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, 'image/png');
}

// While a run goes on the page's keys are the machine's, but for the
// viewer's own: Alt+Enter and F11 fullscreen, Space and Pause pause, F1 the
// viewer's keys, Ctrl+F5 a screenshot, Escape (and Ctrl+C) the end of the
// run. While the programs wait for a key every key goes to them, F1 too. Keys held with Ctrl or the system
// key that mean nothing to the viewer stay the browser's.
function on_running_key(event, machine) {
    const press = key_press(event);
    if (!press) return;
    // Any key hides the keys shown, and does nothing else; a held key does
    // the viewer's own keys once, and its repeats go to the machine as a PC's
    // would: the module's viewer says which, as for the window.
    const keys_were_shown = status.keys_shown;
    const step = machine._web_viewer_key(press[0], press[1], status.waits_for_key ? 1 : 0, event.repeat ? 1 : 0);
    const browsers = (event.ctrlKey || event.metaKey) && (keys_were_shown || step === viewer.to_machine);
    if (!browsers) event.preventDefault();
    if (step === viewer.done) return follow_hold(machine);
    if (step === viewer.toggle_fullscreen) return toggle_fullscreen();
    if (step === viewer.screenshot) return save_screenshot();
    if (step === viewer.quit) {
        end_asked = true;
        return;
    }
    if (browsers) return;
    const key = machine._web_bios_key(press[0], press[1]);
    if (key >= 0) key_queue.push(key);
}

document.addEventListener('keydown', (event) => {
    if (status.state === 'running' || status.state === 'paused') return on_running_key(event, running);
    if (event.repeat || event.ctrlKey || event.metaKey || event.altKey || !key_press(event)) return;
    if (status.state === 'idle' || status.state === 'ended') {
        event.preventDefault();
        start();
    }
});
// A click or a tap starts a run, hides the keys, and at the closing message
// is the key the launcher waits for.
canvas.addEventListener('click', () => {
    if (status.state === 'idle' || status.state === 'ended') return start();
    if (status.state !== 'running' && status.state !== 'paused') return;
    if (status.keys_shown) {
        running._web_viewer_hide_keys();
        return follow_hold(running);
    }
    if (status.waits_for_key && !record_mode) key_queue.push(running._web_bios_key(pc_keys.Enter, 0));
});

// --- your own music ---

// The module the page was given, played in place of NOT_A_.MOD from the
// next run on: its name and bytes, which go into the machine's file system
// and from there through the launcher's loader, nowhere else.
let own_module = null;
const own_module_path = '/own_music.mod';

function take_module(file) {
    if (status.state !== 'idle' && status.state !== 'ended') return;
    file.arrayBuffer().then((bytes) => {
        own_module = {name: file.name, bytes: new Uint8Array(bytes)};
        status.module = file.name;
        if (status.state === 'idle' || status.state === 'ended') start();
    }).catch((e) => { module_line.textContent = status.module_line = `${file.name}: cannot be read: ${e}`; });
}

// The button's click is the gesture that lets the sound start.
own_music_button.addEventListener('click', () => {
    open_sound();
    module_file.click();
});
module_file.addEventListener('change', () => {
    if (module_file.files.length > 0) take_module(module_file.files[0]);
    module_file.value = '';
});
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
    event.preventDefault();
    const files = event.dataTransfer ? event.dataTransfer.files : [];
    if (files.length === 0) return;
    open_sound();
    take_module(files[0]);
});

// --- sound ---

const sound = {context: null, node: null, failed: false, pending: [], run: 0, written_frames: 0, played_frames: 0};

// On the gesture that starts the first run: browsers start sound only then.
// Without a sound output the machine keeps to the wall clock, silent.
function open_sound() {
    if (sound.context) return;
    try {
        sound.context = new AudioContext();
    } catch (e) {
        console.warn('no sound output: ' + e);
        return;
    }
    const source = document.getElementById('sound_worklet').textContent;
    // A page opened from disk has an opaque origin, which may load no module
    // from a blob URL of its own; a data URL it may.
    const url = location.protocol === 'file:' ? 'data:text/javascript,' + encodeURIComponent(source)
                                              : URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    sound.context.audioWorklet.addModule(url).then(() => {
        sound.node = new AudioWorkletNode(sound.context, 'machine-sound', {outputChannelCount: [2]});
        sound.node.connect(sound.context.destination);
        sound.node.port.onmessage = (event) => {
            const m = event.data;
            if (m.run !== sound.run) return;
            sound.played_frames = m.played_frames;
            status.sound.played_frames = m.played_frames;
            status.sound.queued_seconds = (sound.written_frames - m.played_frames) / sound.context.sampleRate;
            status.sound.peak = m.peak;
            status.sound.underruns = m.underruns;
        };
        sound.node.port.postMessage({run: sound.run});
    }).catch((e) => {
        console.warn('no sound output: ' + e);
        sound.failed = true;
        sound.pending = [];
    });
}

function new_sound_run() {
    sound.run += 1;
    sound.written_frames = sound.played_frames = 0;
    sound.pending = [];
    if (sound.node) sound.node.port.postMessage({run: sound.run});
}

function sound_running() {
    status.sound.state = sound.context ? sound.context.state : 'none';
    return sound.node !== null && sound.context.state === 'running';
}

function play(block) {
    sound.written_frames += block.length / 2;
    sound.node.port.postMessage(block, [block.buffer]);
}

// Until the output runs (a browser may take a second to start it) the
// machine keeps to the wall clock, and only the last of its sound is kept
// for the start: what came before would only be played late.
const kept_before_start_seconds = 0.05;

function queue_sound(block) {
    if (sound_running()) {
        for (const b of sound.pending) play(b);
        sound.pending = [];
        return play(block);
    }
    if (sound.failed || !sound.context) return;
    sound.pending.push(block);
    let frames = sound.pending.reduce((sum, b) => sum + b.length / 2, 0);
    while (frames - sound.pending[0].length / 2 >= kept_before_start_seconds * sound.context.sampleRate)
        frames -= sound.pending.shift().length / 2;
}

// --- record mode ---

// A recorded run's bytes go to a worker in stretches (copied out of the
// module's memory, which the machine writes on), and the worker gathers them
// and takes their digests: the first touch of the memory they fill is then
// not on the machine's thread. The stretches come back to be filled again.
const stretch_bytes = 1 << 20;

function start_recording() {
    const source = document.getElementById('record_worker').textContent;
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    const recording = {worker: new Worker(url), spare: [], filling: [null, null], used: [0, 0], done: null, error: ''};
    URL.revokeObjectURL(url);
    recording.worker.onmessage = (event) => {
        const m = event.data;
        if (m.stretch) recording.spare.push(m.stretch);
        else recording.done(m);
    };
    // One that fails (out of memory, say) fails the run as it ends, which would otherwise wait for its digests.
    recording.worker.onerror = (event) => {
        recording.error = event.message || 'the record worker failed';
        if (recording.done) recording.done({error: recording.error});
    };
    return recording;
}

function send_stretch(recording, stream) {
    const stretch = recording.filling[stream];
    recording.worker.postMessage({stream: stream, stretch: stretch, size: recording.used[stream]}, [stretch.buffer]);
    recording.filling[stream] = null;
}

function record(recording, stream, bytes) {
    for (let at = 0; at < bytes.length;) {
        if (!recording.filling[stream]) {
            recording.filling[stream] = recording.spare.pop() || new Uint8Array(stretch_bytes);
            recording.used[stream] = 0;
        }
        const stretch = recording.filling[stream];
        const count = Math.min(bytes.length - at, stretch.length - recording.used[stream]);
        stretch.set(bytes.subarray(at, at + count), recording.used[stream]);
        recording.used[stream] += count;
        at += count;
        if (recording.used[stream] === stretch.length) send_stretch(recording, stream);
    }
}

// The SHA-256 of the sound and of the frames, as two ArrayBuffers.
function finish_recording(recording) {
    for (const stream of [0, 1]) if (recording.filling[stream]) send_stretch(recording, stream);
    return new Promise((resolve, reject) => {
        recording.done = (m) => {
            recording.worker.terminate();
            if (m.error) reject(new Error(m.error));
            else resolve(m.digests);
        };
        if (recording.error) recording.done({error: recording.error});
        else recording.worker.postMessage({finish: true});
    });
}

let recording = null;  // of the run going on, in record mode

// --- the module ---

let compiled = null;  // WebAssembly.Module, compiled once
let next_instance = null;
let running = null;   // the instance of the run going on

function wait(ms) {
    if (ms > 0) return new Promise((resolve) => setTimeout(resolve, ms));
    // A message comes back at once, where a timer may wait 4 ms.
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    });
}

// What the machine calls on the page (app/web/page_calls.h).
const hooks = {
    present(rgba, width, height) {
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
        drawing.putImageData(new ImageData(pixels, width, height), 0, 0);
    },
    frame_shown(number) { status.frame = number; },
    next_key() { return key_queue.length > 0 ? key_queue.shift() : -1; },
    set_key_wait(waiting) { status.waits_for_key = waiting; },
    control() { return (held() ? 1 : 0) | (end_asked ? 2 : 0); },
    overlay(rgba, width, height) {
        const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
        overlay.putImageData(new ImageData(pixels, width, height), 0, 0);
    },
    sound(samples) { queue_sound(samples.slice()); },
    sound_rate_hz() { return sound.context ? sound.context.sampleRate : 0; },
    sound_running: sound_running,
    sound_queued_seconds() {
        return (sound.written_frames - sound.played_frames) / sound.context.sampleRate;
    },
    wait: wait,
    record(stream, bytes) { record(recording, stream, bytes); },
    module_line(line) { module_line.textContent = status.module_line = line; },
};

function instantiate() {
    return createPilmo({
        page: hooks,
        instantiateWasm(imports, done) {
            WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled));
            return {};
        },
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
    });
}

function fail(message) {
    if (recording) recording.worker.terminate();
    recording = null;
    status.state = 'failed';
    status.error = String(message);
    summary.textContent = 'The machine stopped: ' + status.error;
}

async function run() {
    const machine = running = await next_instance;
    next_instance = null;
    status.runs += 1;
    status.frame = -1;
    status.state = 'running';
    canvas.classList.add('running');
    canvas.removeAttribute('role');
    end_asked = false;
    follow_hold(machine);  // a fresh instance's: neither paused nor the keys shown
    key_queue.length = 0;
    if (record_mode) {
        summary.textContent = '';
        record_speed.textContent = '';
    } else {
        new_sound_run();
    }
    // The browser's SHA-256, several times faster than the module's own.
    if (record_mode && !crypto.subtle) throw new Error('record mode needs a secure context (127.0.0.1, localhost, https or a file)');
    own_music_button.hidden = true;
    module_line.textContent = status.module_line = '';
    if (own_module) machine.FS.writeFile(own_module_path, own_module.bytes);
    const started = performance.now();
    if (record_mode) recording = start_recording();
    await machine.ccall('web_run', 'number', ['number', 'string', 'string'],
                        [record_mode ? 1 : 0, own_module ? own_module_path : '', own_module ? own_module.name : ''],
                        {async: true});
    const run_seconds = (performance.now() - started) / 1000;
    if (record_mode) {
        const digests = await finish_recording(recording);
        recording = null;
        machine.HEAPU8.set(new Uint8Array(digests[0]), machine._web_digests());
        machine.HEAPU8.set(new Uint8Array(digests[1]), machine._web_digests() + 32);
        summary.textContent = machine.UTF8ToString(machine._web_summary());
        const seconds = (performance.now() - started) / 1000;
        const virtual_seconds = Number(/virtual_seconds: ([0-9.]+)/.exec(summary.textContent)[1]);
        status.record = {seconds: seconds, run_seconds: run_seconds, virtual_seconds: virtual_seconds};
        record_speed.textContent = `${virtual_seconds.toFixed(3)} s of the machine's time in ${seconds.toFixed(3)} s, ` +
                                   `${(virtual_seconds / seconds).toFixed(1)} times real time`;
    } else {
        new_sound_run();  // the music stops with the run
    }
    hold_parts = 0;
    status.keys_shown = false;
    status.waits_for_key = false;
    canvas.classList.remove('running');
    canvas.setAttribute('role', 'button');
    canvas.setAttribute('aria-label', 'Play again');
    next_instance = instantiate();  // the next run's programs start from their load-time data
    await next_instance;
    status.state = 'ended';
    own_music_button.hidden = record_mode;
    show_overlay();
}

function start() {
    status.state = 'starting';
    if (!record_mode) open_sound();
    run().catch(fail);
}

async function load() {
    if (record_mode) document.body.classList.add('record');
    // The page as one file (a release's, opened from disk) holds the module in itself.
    const inlined = document.getElementById('pilmo_wasm');
    if (inlined) {
        const text = atob(inlined.textContent);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        compiled = await WebAssembly.compile(bytes);
    } else {
        try {
            compiled = await WebAssembly.compileStreaming(fetch('pilmo.wasm'));
        } catch (e) {  // served as another type than application/wasm
            compiled = await WebAssembly.compile(await (await fetch('pilmo.wasm')).arrayBuffer());
        }
    }
    next_instance = instantiate();
    const first = await next_instance;
    if (record_mode) return start();
    first._web_show_start_picture(has_touch ? 1 : 0);
    own_music_button.hidden = false;
    status.state = 'idle';
}

load().catch(fail);
})();
