#!/usr/bin/env python3
"""Compiles one source with a compiler that cannot encode narrow literals in
code page 932 (clang has no -fexec-charset=CP932), as the compiler launcher
of the web build.

The source is preprocessed first (its headers included, with the depfile the
build asked for, naming the real files), then every narrow string literal of
the preprocessed text that holds non-ASCII text is rewritten with its code
page 932 bytes as octal escapes, and the result is compiled. Octal escapes
take at most three digits, so a following digit is never read into them,
and a second byte of 0x5C (a backslash in ASCII) is written as an escape
like every other byte.

    cp932-compile.py COMPILER ARGS...   (ARGS as the build gives them:
                                         ... -o OBJECT -c SOURCE)
"""
import os
import re
import subprocess
import sys

# A literal with its prefix: u8, u, U and L literals keep their encoding.
LITERAL = re.compile(r'(?<![A-Za-z0-9_])(u8|u|U|L)?(R?)"|(?<![A-Za-z0-9_])(u8|u|U|L)?\'')


def encode_narrow(body):
    """The literal's characters with non-ASCII ones as cp932 octal escapes."""
    out = []
    for ch in body:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        try:
            data = ch.encode('cp932')
        except UnicodeEncodeError:
            raise ValueError('%r has no code page 932 form' % ch)
        out.extend('\\%03o' % b for b in data)
    return ''.join(out)


def literal_end(line, start, quote):
    """The index just past the closing quote of a literal starting at start."""
    i = start
    while i < len(line):
        c = line[i]
        if c == '\\':
            i += 2
            continue
        if c == quote:
            return i + 1
        i += 1
    raise ValueError('unterminated literal')


def convert_line(line):
    out = []
    i = 0
    while True:
        m = LITERAL.search(line, i)
        if m is None:
            out.append(line[i:])
            break
        out.append(line[i:m.start()])
        if m.group(2):
            raise ValueError('raw string literal with non-ASCII text')
        quote = '"' if line[m.end() - 1] == '"' else "'"
        end = literal_end(line, m.end(), quote)
        prefix = m.group(1) or m.group(3)
        text = line[m.start():end]
        if prefix is None and any(ord(c) >= 0x80 for c in text):
            if quote == "'":
                raise ValueError('character literal with non-ASCII text')
            text = '"' + encode_narrow(text[1:-1]) + '"'
        out.append(text)
        i = end
    return ''.join(out)


def convert(text):
    lines = text.split('\n')
    for n, line in enumerate(lines):
        if line.isascii() or line.startswith('#'):
            continue
        lines[n] = convert_line(line)
    return '\n'.join(lines)


def split_arguments(args):
    """(preprocess arguments, compile arguments without source and depfile,
    source, object)"""
    source = obj = None
    for n, a in enumerate(args):
        if a == '-c' and n + 1 < len(args):
            source = args[n + 1]
        if a == '-o' and n + 1 < len(args):
            obj = args[n + 1]
    if source is None or obj is None:
        return None
    return source, obj


def main():
    compiler_args = sys.argv[1:]
    found = split_arguments(compiler_args)
    if found is None:
        return subprocess.call(compiler_args)
    source, obj = found
    # .ii and .i: preprocessed C++ and C, compiled without preprocessing.
    preprocessed = obj + ('.i' if source.endswith('.c') else '.ii')

    pre = []
    skip = False
    for n, a in enumerate(compiler_args):
        if skip:
            skip = False
            continue
        if a == '-o':
            pre += ['-o', preprocessed]
            skip = True
        elif a == '-c':
            pre += ['-E']
        else:
            pre.append(a)
    status = subprocess.call(pre)
    if status != 0:
        return status

    with open(preprocessed, encoding='utf-8') as f:
        text = f.read()
    try:
        converted = convert(text)
    except ValueError as error:
        sys.stderr.write('%s: %s\n' % (source, error))
        return 1
    with open(preprocessed, 'w', encoding='utf-8') as f:
        f.write(converted)

    compile_args = []
    skip = 0
    for a in compiler_args:
        if skip:
            skip -= 1
            continue
        if a in ('-MF', '-MT', '-MQ'):
            skip = 1
        elif a in ('-MD', '-MMD'):
            pass
        elif a == source:
            compile_args.append(preprocessed)
        else:
            compile_args.append(a)
    # The include paths and macros served the preprocessing only.
    status = subprocess.call(compile_args + ['-Wno-unused-command-line-argument'])
    if status == 0:
        os.remove(preprocessed)
    return status


if __name__ == '__main__':
    sys.exit(main())
