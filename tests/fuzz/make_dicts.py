"""Writes the libFuzzer dictionaries of tests/fuzz/dict/: each format's syntax, plus the keys and
names our own content and scenarios use (component types, fields, keys, actions). Called by
tests/fuzz/seed-corpus."""
import glob
import json
import os
import re
import sys

root = sys.argv[1]
out_dir = os.path.join(root, "tests", "fuzz", "dict")
content = os.path.join(root, "content")

JSON_SYNTAX = ['{', '}', '[', ']', ',', ':', '"', 'true', 'false', 'null', '-0', '1e308', '0.5',
               '\\u0000', '\\ud800', '//', '/*', '*/', '\xef\xbb\xbf']


def escape(token):
    out = ''
    for ch in token.encode('utf-8', 'surrogateescape') if isinstance(token, str) else token:
        c = chr(ch)
        if c in '\\"':
            out += '\\' + c
        elif 0x20 <= ch < 0x7f:
            out += c
        else:
            out += '\\x%02X' % ch
    return out


def strip_comments(text):
    return re.sub(r'//[^\n]*|/\*.*?\*/', '', text, flags=re.S)


def words(files, values_of=()):
    """Every object key in the files, and the string values of the keys named."""
    found = set()

    def walk(v):
        if isinstance(v, dict):
            for k, x in v.items():
                found.add(k)
                if k in values_of and isinstance(x, str):
                    found.add(x)
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)

    for f in files:
        try:
            with open(f, encoding='utf-8') as fh:
                walk(json.loads(strip_comments(fh.read())))
        except ValueError:
            pass
    return ['"%s"' % w for w in sorted(found)]


def write(name, tokens):
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, name + '.dict'), 'w', encoding='ascii') as f:
        f.write('# Made by tests/fuzz/seed-corpus.\n')
        for t in dict.fromkeys(tokens):
            f.write('"%s"\n' % escape(t))


def latin1(s):
    return s.encode('latin-1') if all(ord(c) < 256 for c in s) else s


all_json = glob.glob(os.path.join(content, '**', '*.json'), recursive=True)
scenarios = glob.glob(os.path.join(root, 'tests', 'scenarios', '*.json'))
syntax = [latin1(t) for t in JSON_SYNTAX]
write('json', syntax)
write('scene', syntax + words(all_json, ('type', 'template', 'component', 'method', 'field')) +
      ['../', 'templates/', 'scenes/', '/etc/passwd'])
write('scenario', syntax + words(scenarios, ('key', 'button', 'action', 'scene', 'device')))
write('input_map', syntax + words([os.path.join(content, 'input.json')],
                                  ('key', 'button', 'axis', 'controller', 'positive', 'negative', 'range', 'sign')))
write('rich_text', ['<color=', '<color="#', '</color>', '<size=', '%', '+', '-', '</size>', '<b>', '</b>',
                    '<i>', '</i>', '#FFD060', 'red', '>', '<', '\n'])
write('rtl_fixer', ['\u0644\u0627', '\u0644\u0623', '\u064e', '\u0651', '(', ')', '[', '12', '\u0661', '\u200f',
                    '\u202b', '\u2067', '\u200d', '\r\n', '<b>', '</b>', '<color=red>', '</color>'])
write('preferences', ['ironbloom-prefs 1\n', 'end\n', 'i ', 'f ', 's ', '\\s', '\\-', '\\x', '\\\\', '\n', '\r\n',
                      'nan', 'inf', '-0', 'LevelProgress', 'Language', 'Settings'])
