// Makes the signed test data of platform/mldsa and announcements: ML-DSA-65
// verification vectors, and the announcement test files with the ML-DSA
// halves of their composite signatures. The Ed25519 halves are made by the
// tests themselves from the seeds below. Keys come from fixed seeds and the
// signing is deterministic, so running it again gives the same files.
//
//   mkdir -p build/npm && (cd build/npm && npm install @noble/post-quantum@0.8.0)
//   NODE_PATH=build/npm/node_modules node tools/make-signature-vectors.mjs
//
// Only the tests use what it writes; nothing of it reaches the programs.
import { createRequire } from 'node:module';
import { createHash } from 'node:crypto';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const require = createRequire(path.join(path.resolve(process.env.NODE_PATH ?? 'build/npm/node_modules'), 'x'));
const load = async (name) => import(require.resolve(name));
const { ml_dsa65 } = await load('@noble/post-quantum/ml-dsa.js');
const { ed25519 } = await load('@noble/curves/ed25519.js');

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const seed = (byte) => new Uint8Array(32).fill(byte);
const hex = (bytes) => Buffer.from(bytes).toString('hex');
const b64 = (bytes) => Buffer.from(bytes).toString('base64');
const text = (s) => new TextEncoder().encode(s);
const sign = (secret, message, context) => ml_dsa65.sign(message, secret, { context, extraEntropy: false });

// Plain ML-DSA-65 vectors for platform/mldsa.
{
  const keys = ml_dsa65.keygen(seed(0x5a));
  const cases = [
    ['message and empty context', text('the quick brown fox'), new Uint8Array(0)],
    ['empty message', new Uint8Array(0), text('ctx')],
    ['longest context', text('a message under the longest context'), new Uint8Array(255).fill(0x63)],
    ['binary message', Uint8Array.from({ length: 300 }, (_, i) => (i * 37) & 0xff), text('COMPSIG-MLDSA65-Ed25519-SHA512')],
  ];
  let out = '# ML-DSA-65 vectors: public key, message, context, signature in hexadecimal.\n';
  for (const [name, message, context] of cases) {
    const signature = sign(keys.secretKey, message, context);
    if (!ml_dsa65.verify(signature, message, keys.publicKey, { context })) throw new Error('self-check failed');
    out += `vector ${name}\npublic_key ${hex(keys.publicKey)}\nmessage ${hex(message)}\ncontext ${hex(context)}\nsignature ${hex(signature)}\n`;
  }
  const folder = path.join(root, 'platform/mldsa/testdata');
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, 'vectors.txt'), out);
}

// The announcement test files. The site domain of the tests is
// "site.example"; the contexts follow from it.
const domain = 'site.example';
const prefix = Buffer.concat([text('CompositeAlgorithmSignatures2025'), text('COMPSIG-MLDSA65-Ed25519-SHA512')]);
const composite_message = (message, context) =>
  Buffer.concat([prefix, Buffer.from([context.length]), Buffer.from(context),
                 createHash('sha512').update(message).digest()]);
const mldsa_half = (secret, message, context) =>
  sign(secret, composite_message(message, context), text('COMPSIG-MLDSA65-Ed25519-SHA512'));

const master = ml_dsa65.keygen(seed(0x01));
const signer = ml_dsa65.keygen(seed(0x02));
const master_key = Buffer.concat([master.publicKey, ed25519.getPublicKey(seed(0x11))]);
const signing_key = Buffer.concat([signer.publicKey, ed25519.getPublicKey(seed(0x22))]);

const certificate = ({ format = 1, sequence, purposes = 'updates notices', from = '2026-01-01', until = '2027-12-31' }) =>
  `Morvalet update signing key certificate\nformat ${format}\nsequence ${sequence}\npurposes ${purposes}\n` +
  `valid-from ${from}\nvalid-until ${until}\nkey ${b64(signing_key)}\n`;

const certificates = {
  'certificate-1.txt': certificate({ sequence: 1 }),
  'certificate-2.txt': certificate({ sequence: 2 }),
  'certificate-expired.txt': certificate({ sequence: 3, from: '2020-01-01', until: '2020-12-31' }),
  'certificate-updates-only.txt': certificate({ sequence: 1, purposes: 'updates' }),
  'certificate-format-2.txt': certificate({ format: 2, sequence: 4 }),
};

const appimage = (version) => ({
  platform: 'linux', architecture: 'x64', package: 'appimage', name: `Morvalet-${version}-x64.AppImage`,
  url: `https://downloads.${domain}/Morvalet-${version}-x64.AppImage`, bytes: 100,
  sha256: createHash('sha256').update(Buffer.alloc(100, 0x41)).digest('hex'),
});
const updates = (sequence, extra = {}) => JSON.stringify({
  format: 1, oldest_reader_format: 1, sequence, published: '2026-12-01T00:00:00Z',
  releases: [{ version: '0.6.0', date: '2026-12-01', changes: [{ en: 'Faster drawing' }],
               page: `https://${domain}/releases/0.6.0`, files: [appimage('0.6.0')] }],
  ...extra,
}, null, 2) + '\n';
const notices = (sequence) => JSON.stringify({
  format: 1, oldest_reader_format: 1, sequence, published: '2026-12-01T00:00:00Z',
  notices: [{ id: 'end-of-support', severity: 'important', title: { en: 'Support ends' },
              body: { en: 'This system is supported until June.' }, link: `https://${domain}/support` }],
}, null, 2) + '\n';

const files = {
  'updates-1.json': ['updates', updates(1)],
  'updates-2.json': ['updates', updates(2)],
  'updates-9.json': ['updates', updates(9)],
  'updates-newer-reader.json': ['updates', JSON.stringify({ format: 2, oldest_reader_format: 2, sequence: 10 }) + '\n'],
  'notices-1.json': ['notices', notices(1)],
};

const folder = path.join(root, 'announcements/testdata/signed');
mkdirSync(folder, { recursive: true });
let signatures = '# ML-DSA-65 halves of the composite signatures: file, context, base64 signature.\n';
writeFileSync(path.join(folder, 'master-key.txt'), b64(master_key) + '\n');
for (const [name, body] of Object.entries(certificates)) {
  writeFileSync(path.join(folder, name), body);
  signatures += `${name} - ${b64(mldsa_half(master.secretKey, text(body), new Uint8Array(0)))}\n`;
}
for (const [name, [purpose, body]] of Object.entries(files)) {
  writeFileSync(path.join(folder, name), body);
  const context = `${domain}/${purpose}`;
  signatures += `${name} ${context} ${b64(mldsa_half(signer.secretKey, text(body), text(context)))}\n`;
}
writeFileSync(path.join(folder, 'mldsa-signatures.txt'), signatures);
