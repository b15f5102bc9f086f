// How far two screenshots of the same moment are apart, and a picture of where.
//
// Two renderers never agree on every edge (rasterisation, filtering), so a frame passes when it is
// close on average and only a thin fringe of pixels differs clearly; a panel shown on one side only
// or a door in another colour moves both figures far past the limits.

export const LIMITS = {
  mean: 3,          // mean absolute difference per channel, 0-255
  clear: 48,        // a pixel differs clearly when one of its channels is this far off
  clearShare: 0.02, // at most this share of the pixels may differ clearly
};

// { mean, clearShare, p99 }: p99 is the 99th percentile of a pixel's largest channel difference.
// The rows from skip[0] up to skip[1] (screenshot pixels from the top) are left out.
export function difference(a, b, skip = [0, 0]) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`the frames differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const histogram = new Uint32Array(256);
  let sum = 0, clear = 0, pixels = 0;
  for (let y = 0; y < a.height; ++y) {
    if (y >= skip[0] && y < skip[1]) continue;
    for (let i = y * a.width * 4, end = i + a.width * 4; i < end; i += 4) {
      const dr = Math.abs(a.data[i] - b.data[i]);
      const dg = Math.abs(a.data[i + 1] - b.data[i + 1]);
      const db = Math.abs(a.data[i + 2] - b.data[i + 2]);
      const largest = Math.max(dr, dg, db);
      sum += dr + dg + db;
      histogram[largest]++;
      if (largest >= LIMITS.clear) clear++;
    }
    pixels += a.width;
  }
  let p99 = 0;
  for (let seen = 0; p99 < 255 && (seen += histogram[p99]) < pixels * 0.99;) p99++;
  return { mean: sum / (pixels * 3), clearShare: clear / pixels, p99 };
}

export function withinLimits(d) {
  return d.mean <= LIMITS.mean && d.clearShare <= LIMITS.clearShare;
}

export function describe(d) {
  return `mean ${d.mean.toFixed(2)}, ${(d.clearShare * 100).toFixed(2)}% of the pixels clearly off, p99 ${d.p99}`;
}

// The reference faded to grey, with the clearly differing pixels in red.
export function differenceImage(reference, actual) {
  const data = new Uint8Array(reference.data.length);
  for (let i = 0; i < data.length; i += 4) {
    const largest = Math.max(
      Math.abs(reference.data[i] - actual.data[i]),
      Math.abs(reference.data[i + 1] - actual.data[i + 1]),
      Math.abs(reference.data[i + 2] - actual.data[i + 2]));
    const grey = (reference.data[i] + reference.data[i + 1] + reference.data[i + 2]) / 12 + 160;
    if (largest >= LIMITS.clear) data.set([255, 0, 0, 255], i);
    else data.set([grey, grey, grey, 255], i);
  }
  return { width: reference.width, height: reference.height, data };
}
