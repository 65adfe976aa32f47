// Differential test of the product's URL borders against a WHATWG URL parser (Node's `URL`, the
// reading browsers share). Several thousand URLs around the tenant's domains, hand-written tricky
// forms and seeded mutations of them, are judged by the product (orbis-url-verdicts) under a few
// content items and by the parser. A URL fails when the product
//   - reads a host (known for certain) other than the parser's, or one the parser refuses;
//   - lets the player go there, lets the host navigate there, or marks it trusted, while the
//     parser refuses it, gives another scheme, or its canonical form (user information dropped,
//     everything spelled out) is not allowed or trusted by the product itself;
//   - lets a request pass that it refuses in the canonical form (plain HTTP to a trusted host).
//
//   node compare_host_readings.mjs ORBIS-URL-VERDICTS TENANT-PROFILE.json
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";

const [verdictsProgram, profilePath] = process.argv.slice(2);
if (!verdictsProgram || !profilePath) {
  console.error("usage: compare_host_readings.mjs ORBIS-URL-VERDICTS TENANT-PROFILE.json");
  process.exit(2);
}
const profile = JSON.parse(readFileSync(profilePath, "utf8"));
const [p0, p1, p2] = profile.lists.platformDomains;
const media = profile.lists.mediaDomains;
const [cdn0, cdn1] = media;

// --- Generation ----------------------------------------------------------------------------------

// mulberry32: the same URLs on every run.
let seed = 0x5eed1234;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

const trustedHosts = [`www.${p0}`, p0, `api.${p1}`, `orbis.${p0}`, `x.${p2}`];
const contentHosts = ["lessons.school-a.ac.uk", "school-a.ac.uk", `vz-1.${cdn1}`, `iframe.${cdn0}`,
  "www.youtube.com", "youtu.be", "us02web.zoom.us", "zoom.us", "player.vimeo.com"];
const foreignHosts = ["evil.example", `${cdn0}.evil.example`, `${cdn1}.evil.example`,
  "www.youtube.com.evil.example", "zoom.us.evil.example", `evil${p0}`, `${p0}.evil.example`,
  "notyoutube.com", "school-b.ac.uk", "ac.uk", "evil.github.io", "course.github.io",
  "d1.cloudfront.net"];
const loopbackHosts = ["localhost", "127.0.0.1"];
const allHosts = [...trustedHosts, ...contentHosts, ...foreignHosts, ...loopbackHosts];

const fullWidth = (text) =>
  [...text].map((c) => (c >= "!" && c <= "~" ? String.fromCharCode(c.charCodeAt(0) + 0xfee0) : c))
    .join("");
const percentAll = (text) =>
  [...text].map((c) => "%" + c.charCodeAt(0).toString(16).padStart(2, "0")).join("");
const insertAt = (text, piece) => {
  const at = Math.floor(random() * (text.length + 1));
  return text.slice(0, at) + piece + text.slice(at);
};

const hostSpellings = [
  (h) => h,
  (h) => h.toUpperCase(),
  (h) => [...h].map((c, i) => (i % 2 ? c.toUpperCase() : c)).join(""),
  (h) => h + ".",
  (h) => h.replaceAll(".", "%2e"),
  (h) => h.replaceAll(".", "%2E"),
  (h) => h.replaceAll(".", "\uff0e"),
  (h) => h.replaceAll(".", "\u3002"),
  (h) => h.replaceAll(".", "\uff61"),
  (h) => percentAll(h),
  (h) => fullWidth(h.split(".")[0]) + h.slice(h.split(".")[0].length),
  (h) => fullWidth(h),
  (h) => insertAt(h, "\t"),
  (h) => insertAt(h, "\n"),
  (h) => insertAt(h, "\r"),
  (h) => insertAt(h, "\u00ad"),
  (h) => insertAt(h, "%"),
  (h) => "xn--" + h,
  (h) => "a_b." + h,
  (h) => h.replace(".", ".."),
  (h) => "." + h,
];
const loopbackSpellings = ["0x7f.1", "2130706433", "0177.0.0.1", "127.1", "127.0.0.1.",
  "0x7f000001", "127.000.000.001", "0x7F.0.0.0x1", "[::1]", "[::ffff:127.0.0.1]", "[0:0::1]",
  "[::ffff:7f00:1]", "127.0.0.256", "1.2.3.4.5", "0x100000000", "4294967295", "1.0x", "a.0x"];

const schemes = ["http:", "https:", "HTTP:", "hTTps:", "ws:", "wss:", "WS:", "ftp:", "file:",
  "data:", "javascript:", "orbis-x:", "blob:https:", "blob:http:", "view-source:https:",
  " https:", "\thttps:", "ht\ttps:", "https\n:", "\u0001http:"];
const separators = ["//", "//", "//", "/", "", "\\\\", "/\\", "///", "\\/", "/\t/"];
const userInfos = () => ["", "", "", "user@", "user:pw@", `${pick(trustedHosts)}@`,
  `${pick(trustedHosts)}:443@`, `${pick(contentHosts)}@`, "a@b@", "@", `${pick(trustedHosts)}\\@`,
  "%40@", `${pick(contentHosts)}:pw@`, "u\t@"];
const ports = ["", "", "", ":443", ":80", ":8443", ":0", ":65535", ":65536", ":", ":8\t443", ":x",
  ":0080"];
const paths = ["/", "/unit/1", "\\x", "?q=youtube.com", "#www.youtube.com", "/@evil.example",
  "/..%2f..", "?x=@evil.example/", "", "/embed/abc?origin=x", `/?to=https://${p0}/`];

const urls = new Set();
const hand = [
  "about:blank", "ABOUT:BLANK", "about:blank#x", "about:srcdoc", "", " ", "https://", "http://@/",
  `https://${p0}`, `http://${p0}`, `http://user@www.${p0}/`, `http://user:pw@www.${p0}:8080/`,
  `ws://live.${p0}/socket`, `WS://user@live.${p0}/`, `wss://live.${p0}/`, `http:\\\\www.${p0}`,
  `http:www.${p0}`, `http://www.${p0}./`, `http://www%2e${p0}/`, `http://www\uff0e${p0}/`,
  `https://www.${p0}@evil.example/`, `https://www.${p0}:443@evil.example/`,
  `https://www.${p0}\\@evil.example/`, `https://evil.example\\@www.${p0}/`,
  `https://evil.example?@www.${p0}/`, `https://evil.example#@www.${p0}/`,
  `blob:https://lessons.school-a.ac.uk/5f0c`, `blob:https://evil.example/5f0c`,
  `blob:blob:https://lessons.school-a.ac.uk/5f0c`, `blob:https://lessons.school-a.ac.uk@evil.example/1`,
  `file://lessons.school-a.ac.uk/etc/passwd`, `data:text/html,https://www.${p0}/`,
  `orbis-x://www.${p0}/`, `javascript://www.${p0}/%0aalert(1)`,
  `https://www.youtube.com.evil.example/embed/x`, `https://evil.example/www.youtube.com/x`,
  `https://iframe.${cdn0}.evil.example/e/1`, `https://school-b.ac.uk/`, `https://evil.github.io/`,
  `https://${"a".repeat(300)}.${p0}/`, `https://${"a.".repeat(200)}${p0}/`,
  `https://${p0}/${"x".repeat(20000)}`, `https://${"u@".repeat(500)}evil.example/`,
  `http://${"%2e".repeat(50)}${p0}/`, `https://${"\t".repeat(100)}www.${p0}/`,
];
hand.forEach((u) => urls.add(u));

for (let i = 0; i < 3200; ++i) {
  const host = random() < 0.15 ? pick(loopbackSpellings) : pick(hostSpellings)(pick(allHosts));
  urls.add(pick(schemes) + pick(separators) + pick(userInfos()) + host + pick(ports) + pick(paths));
}
// Web forms in the common shape, so that the allowed side is well covered too.
for (let i = 0; i < 1200; ++i) {
  const host = pick(hostSpellings)(pick(allHosts));
  urls.add(pick(["https://", "http://", "blob:https://"]) + pick(["", "", pick(userInfos())]) +
           host + pick(["", "", ":8443"]) + pick(paths));
}
const mutations = ["\t", "\n", "\r", "\\", "@", "%2e", "%40", ".", "\uff0e", ":", "[", "]", " ",
  "%", "#", "?", "/", "\u3002", "%00", "%25", "0x", "xn--"];
const seeds = [...urls];
for (let i = 0; i < 1500; ++i) {
  let url = pick(seeds);
  for (let edits = 1 + Math.floor(random() * 3); edits > 0; --edits) {
    if (random() < 0.3) {
      const at = Math.floor(random() * url.length);
      const c = url[at] || "";
      url = url.slice(0, at) + (c === c.toLowerCase() ? c.toUpperCase() : c.toLowerCase()) +
            url.slice(at + 1);
    } else {
      url = insertAt(url, pick(mutations));
    }
  }
  urls.add(url);
}

// --- The two readings ----------------------------------------------------------------------------

const scenarios = [
  { base: `https://orbis.${p0}`, content: "https://lessons.school-a.ac.uk/unit/1", kind: "pdf_url" },
  { base: "http://127.0.0.1:47810", content: `https://vz-1.${cdn1}/play/1`, kind: "url_direct" },
  { base: `https://orbis.${p0}/`, content: "https://www.youtube.com/embed/abc", kind: "url_direct" },
  { base: `orbis.${p0}`, content: "https://us02web.zoom.us/j/1", kind: "url_direct" },
];

function productVerdicts(list) {
  const input = list.flatMap((url) => scenarios.map((s) => JSON.stringify({ url, ...s }))).join("\n");
  const run = spawnSync(verdictsProgram, [], { input: input + "\n", maxBuffer: 1 << 30 });
  if (run.status !== 0) {
    console.error(`${verdictsProgram} failed: ${run.stderr}`);
    process.exit(2);
  }
  const lines = run.stdout.toString("utf8").trimEnd().split("\n").map((l) => JSON.parse(l));
  if (lines.length !== list.length * scenarios.length || lines.some((l) => l.error)) {
    console.error("the verdicts program answered badly");
    process.exit(2);
  }
  return list.map((_, i) => lines.slice(i * scenarios.length, (i + 1) * scenarios.length));
}

function parse(url) {
  try {
    return new URL(url);
  } catch {
    return null;
  }
}

const SPECIAL = new Set(["http:", "https:", "ws:", "wss:", "ftp:"]);
const WEB = new Set(["http:", "https:"]);

// Every part spelled out by the parser, without user information.
function canonical(parsed) {
  if (parsed.protocol === "blob:") {
    const inner = parse(parsed.pathname);
    return inner && WEB.has(inner.protocol) ? "blob:" + canonical(inner) : null;
  }
  if (!SPECIAL.has(parsed.protocol)) return parsed.href;
  return `${parsed.protocol}//${parsed.host}${parsed.pathname}${parsed.search}${parsed.hash}`;
}

const list = [...urls];
const parsed = list.map(parse);
const canonicalForms = parsed.map((p) => (p ? canonical(p) : null));
const raw = productVerdicts(list);
const withCanonical = list.map((_, i) => i).filter((i) => canonicalForms[i] !== null);
const canonicalVerdicts = new Map();
productVerdicts(withCanonical.map((i) => canonicalForms[i]))
  .forEach((v, k) => canonicalVerdicts.set(withCanonical[k], v));

// --- Judgement -------------------------------------------------------------------------------

const failures = [];
const counts = { urls: list.length, judgements: 0, allowed: 0, trusted: 0, refused403: 0,
  productStricter: 0 };
const fail = (i, scenario, why) =>
  failures.push({ url: list[i], scenario: scenario === null ? "-" : scenario, why,
                  whatwg: parsed[i] ? parsed[i].href : "(refused)" });

for (let i = 0; i < list.length; ++i) {
  const url = list[i];
  const w = parsed[i];
  const first = raw[i][0];
  // The reading itself, whatever the scenario.
  if (first.status === "read" && !first.punycode) {
    if (!w || !SPECIAL.has(w.protocol)) fail(i, null, `product reads host ${first.host}`);
    else if (w.hostname !== first.host) fail(i, null, `host ${first.host} != ${w.hostname}`);
  } else if (w && WEB.has(w.protocol) && first.status === "rejected") {
    counts.productStricter += 1;
  }
  if (first.strictHost) {
    if (!w || !WEB.has(w.protocol) || w.hostname !== first.strictHost) {
      fail(i, null, `strict host ${first.strictHost}`);
    }
  }
  for (let s = 0; s < scenarios.length; ++s) {
    counts.judgements += 1;
    const v = raw[i][s];
    const c = canonicalVerdicts.get(i)?.[s];
    const blank = url === "about:blank";
    if (v.player && !blank) {
      counts.allowed += 1;
      if (!w) fail(i, s, "player allows, the parser refuses");
      else if (!WEB.has(w.protocol) && w.protocol !== "blob:") fail(i, s, `player allows ${w.protocol}`);
      else if (!c || !c.player) fail(i, s, "player allows, but not the canonical form");
    }
    if (v.navigate && !blank && (!w || !WEB.has(w.protocol))) fail(i, s, "host navigates there");
    if (v.trusted) {
      counts.trusted += 1;
      if (!w || !WEB.has(w.protocol) || !c || !c.trusted) fail(i, s, "trusted, not so canonically");
    }
    if (c) {
      for (const window of ["playerRequest", "initRequest"]) {
        if (c[window] === "403") counts.refused403 += 1;
        if (c[window] === "403" && v[window] !== "403") fail(i, s, `${window} passes, canonical 403`);
      }
    }
  }
}

console.log(`differential: ${counts.urls} URLs, ${counts.judgements} judgements ` +
  `(${counts.allowed} player allowances, ${counts.trusted} trusted, ${counts.refused403} canonical ` +
  `403s; ${counts.productStricter} web URLs the product refuses to read and the parser reads)`);
const reasons = new Map();
for (const f of failures) reasons.set(f.why.replace(/ \S+\.\S+.*$/, ""), (reasons.get(f.why.replace(/ \S+\.\S+.*$/, "")) || 0) + 1);
for (const [why, n] of reasons) console.log(`  ${n} x ${why}`);
for (const f of failures.slice(0, 40)) console.log(JSON.stringify(f));
console.log(`differential: ${failures.length} failures`);
process.exit(failures.length === 0 ? 0 : 1);
