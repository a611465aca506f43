// The record mode's helper: gathers a recorded run's sound (stream 0) and
// frames (stream 1) as the page sends them in stretches, apart from the
// page's main thread, where the machine runs on meanwhile; hands each
// stretch back to be filled again; at the end takes the SHA-256 of both
// with the browser's own and answers with the two digests.
'use strict';
// Room for a whole run's at first (about 6 MB of sound, 32 MB of frames), so that they are seldom moved.
const streams = [{bytes: new Uint8Array(8 << 20), size: 0}, {bytes: new Uint8Array(40 << 20), size: 0}];

function gather(stream, stretch, size) {
    const s = streams[stream];
    if (s.size + size > s.bytes.length) {
        let room = s.bytes.length;
        while (room < s.size + size) room *= 2;
        const more = new Uint8Array(room);
        more.set(s.bytes.subarray(0, s.size));
        s.bytes = more;
    }
    s.bytes.set(stretch.subarray(0, size), s.size);
    s.size += size;
}

onmessage = (event) => {
    const m = event.data;
    if (m.stretch) {
        gather(m.stream, m.stretch, m.size);
        postMessage({stretch: m.stretch}, [m.stretch.buffer]);
        return;
    }
    if (m.finish) {
        Promise.all(streams.map((s) => crypto.subtle.digest('SHA-256', s.bytes.subarray(0, s.size))))
            .then((digests) => postMessage({digests: digests}))
            .catch((e) => postMessage({error: String(e)}));
    }
};
