// The page's sound output: plays the machine's samples (interleaved left,
// right at the context's rate) from a queue, and tells the page how many
// it has played and how loud they were, which is what holds the machine's
// clock to the sound. It starts once a little is queued, against an early
// underrun, and while paused it plays silence and keeps its queue.
const start_after_seconds = 0.03;
const report_every_blocks = 4;

class MachineSound extends AudioWorkletProcessor {
    constructor() {
        super();
        this.run = 0;
        this.reset();
        this.paused = false;
        this.port.onmessage = (event) => {
            const m = event.data;
            if (m instanceof Float32Array) {
                this.queue.push(m);
                this.queued_frames += m.length / 2;
            } else if ('paused' in m) {
                this.paused = m.paused;
            } else if ('run' in m) {
                this.run = m.run;  // a new run: what is queued is the last one's
                this.reset();
            }
        };
    }

    reset() {
        this.queue = [];
        this.offset = 0;  // in the first block of the queue, in samples
        this.queued_frames = 0;
        this.played_frames = 0;
        this.playing = false;
        this.peak = 0;
        this.underruns = 0;
        this.blocks = 0;
    }

    process(inputs, outputs) {
        const left = outputs[0][0];
        const right = outputs[0][1] || left;
        if (!this.playing && this.queued_frames >= start_after_seconds * sampleRate) this.playing = true;
        let i = 0;
        if (this.playing && !this.paused) {
            while (i < left.length && this.queue.length > 0) {
                const block = this.queue[0];
                const l = block[this.offset], r = block[this.offset + 1];
                left[i] = l;
                right[i] = r;
                this.peak = Math.max(this.peak, Math.abs(l), Math.abs(r));
                ++i;
                this.offset += 2;
                if (this.offset >= block.length) {
                    this.queue.shift();
                    this.offset = 0;
                }
            }
            this.played_frames += i;
            this.queued_frames -= i;
            if (i < left.length) ++this.underruns;
        }
        for (; i < left.length; ++i) left[i] = right[i] = 0;
        if (++this.blocks % report_every_blocks === 0) {
            this.port.postMessage(
                {run: this.run, played_frames: this.played_frames, peak: this.peak, underruns: this.underruns});
            this.peak = 0;
        }
        return true;
    }
}

registerProcessor('machine-sound', MachineSound);
