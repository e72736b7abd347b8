#!/usr/bin/env node
// Runs the glTF 2.0 validator over the given .glb files (or every .glb under content/models) and
// prints one line per file with its counts, then the messages of any file that has errors or
// warnings. Exits 1 when a file has an error, so an export that breaks the format stops the build.
// Usage: node art/validate.js [file.glb ...] [--json report.json]
'use strict';
const fs = require('fs');
const path = require('path');

let validator;
try {
    validator = require('gltf-validator');
} catch (e) {
    console.error('gltf-validator is not installed: run "npm install" in art/ first');
    process.exit(2);
}

const root = path.resolve(__dirname, '..');

function listModels(dir) {
    const out = [];
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
        const full = path.join(dir, entry.name);
        if (entry.isDirectory()) out.push(...listModels(full));
        else if (entry.name.endsWith('.glb')) out.push(full);
    }
    return out.sort();
}

async function main() {
    const args = process.argv.slice(2);
    let jsonOut = null;
    const files = [];
    for (let i = 0; i < args.length; i++) {
        if (args[i] === '--json') jsonOut = args[++i];
        else files.push(path.resolve(args[i]));
    }
    if (files.length === 0) files.push(...listModels(path.join(root, 'content', 'models')));

    let failed = 0;
    const summary = [];
    for (const file of files) {
        const bytes = new Uint8Array(fs.readFileSync(file));
        const report = await validator.validateBytes(bytes, { uri: path.basename(file), maxIssues: 50 });
        const issues = report.issues;
        const rel = path.relative(root, file);
        const info = report.info || {};
        console.log(`${rel}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ${issues.numInfos} infos` +
            ` (${info.totalTriangleCount ?? '?'} triangles, ${info.animationCount ?? 0} animations, ${info.materialCount ?? 0} materials)`);
        for (const m of issues.messages) {
            if (m.severity <= 1) console.log(`  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} ${m.pointer || ''}: ${m.message}`);
        }
        if (issues.numErrors > 0) failed++;
        summary.push({ file: rel, errors: issues.numErrors, warnings: issues.numWarnings, infos: issues.numInfos,
            triangles: info.totalTriangleCount, animations: info.animationCount, materials: info.materialCount });
    }
    if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(summary, null, 2) + '\n');
    console.log(`${files.length} files checked, ${failed} with errors`);
    process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(2); });
