// Formats messages with the published Fluent formatter, as a judge for the
// tests. Usage: node fluent_reference.mjs <folder holding node_modules> <cases>
// Lines "bundle", locale, hex of the source declare bundles 0, 1, …; each
// case line: bundle number, id, then name=n:value or name=s:hex per
// argument, separated by tabs. Writes one line per case: the
// hex of the text, or "-" where the message cannot be formatted.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";

const require = createRequire(join(process.argv[2], "node_modules", "x.js"));
const { FluentBundle, FluentResource } = require("@fluent/bundle");
const unhex = (h) => Buffer.from(h, "hex").toString("utf8");
const bundles = [];
const out = [];
for (const line of readFileSync(process.argv[3], "utf8").split("\n")) {
  if (!line) continue;
  const fields = line.split("\t");
  if (fields[0] === "bundle") {
    const bundle = new FluentBundle(fields[1], { useIsolating: false });
    bundle.addResource(new FluentResource(unhex(fields[2])));
    bundles.push(bundle);
    continue;
  }
  const [number, id, ...rest] = fields;
  const bundle = bundles[Number(number)];
  const args = {};
  for (const arg of rest) {
    const [name, value] = arg.split("=");
    args[name] = value.startsWith("n:") ? Number(value.slice(2)) : unhex(value.slice(2));
  }
  const message = bundle.getMessage(id);
  if (!message || !message.value) { out.push("-"); continue; }
  const errors = [];
  const text = bundle.formatPattern(message.value, args, errors);
  out.push(errors.length ? "-" : Buffer.from(text, "utf8").toString("hex"));
}
process.stdout.write(out.join("\n") + "\n");
