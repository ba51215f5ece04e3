#!/usr/bin/env python3
"""Compare a random sample of data/web.txt and data/kjv.txt with diatheke.

Developer tool, not part of the build.  Needs the diatheke program and the
SWORD modules the texts came from:

    sudo apt-get install diatheke sword-text-web sword-text-kjv
    python3 data/check_against_diatheke.py                 # 300 verses per file, seed 1
    python3 data/check_against_diatheke.py --count 1000 --seed 7 -v

The Debian WEB and KJV modules are named engWEB2015eb and engKJV2006eb
(--web-module, --kjv-module to change).  For each sampled verse it runs
`diatheke -b MODULE -f plain -k "REF"`, takes
the text after the "Book C:V:" key and compares it with our line:

  identical     same words after collapsing whitespace
  spacing       same once all whitespace is removed: diatheke's plain filter
                joins words where a footnote sat between them ("Godcreated"),
                keeps a space the markup left ("coins ?"), or prints the KJV
                words that the module splits for its Strong's tags and that
                extract.py joins again ("bold ly", "where in")
  artefact      same once the diatheke text loses the things it leaks or we
                drop on purpose: KJV pilcrows, stray "\\nd" USFM markers, the
                WEB glossary printed after Revelation 22:21, the WEB's
                speaker labels in the Song of Solomon ("Beloved", "Friends"),
                the divine name "Jah" that we set in capitals (KJV Ps 68:4)
  DIFFERENT     anything else -- printed with a word-level diff

A few verses are always checked besides the random ones (Genesis 1:1,
Romans 14:23 and 16:25-27, Revelation 22:21, ...).  WEB Romans 16:25-27
live inside Romans 14:23 in the module, so they are looked for there, and
our Romans 14:23 must be the start of the module's ("relocated").
Exit status 1 if any verse is DIFFERENT or diatheke returns nothing.
"""

import argparse
import collections
import difflib
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ALWAYS = ['Genesis 1:1', 'Exodus 17:16', 'Psalm 23:1', 'Psalm 119:9', 'John 3:16', 'John 11:35',
          'Romans 14:23', 'Romans 16:25', 'Romans 16:26', 'Romans 16:27', 'Revelation 1:8',
          'Matthew 3:15', 'Revelation 22:21']


def diatheke(module, ref):
    out = subprocess.run(['diatheke', '-b', module, '-f', 'plain', '-k', ref],
                         capture_output=True, text=True, check=False).stdout
    cv = ref.rsplit(' ', 1)[1]
    m = re.search(r'(?m)^\s*[^\n]*?\b%s: ' % re.escape(cv), out)
    if not m:
        return None
    text = out[m.end():]
    text = re.sub(r'\n\(%s\)\s*$' % re.escape(module), '', text.rstrip())
    return text


def squash(s):
    return re.sub(r'\s+', ' ', s).strip()


def nospace(s):
    return re.sub(r'\s+', '', s)


def artefact_free(s, ref):
    s = s.replace('¶', '')
    s = re.sub(r'\\\+?[a-z]+[0-9]*\*?', '', s)
    if ref == 'Revelation 22:21':
        s = s.split('The following words used in the World English Bible')[0]
    # KJV Psalm 68:4 has the divine name "Jah" that the printed KJV (and our
    # text) sets in capitals; diatheke prints it as stored.
    s = re.sub(r'\bJah\b', 'JAH', s)
    if ref.startswith('Song of Solomon '):
        s = re.sub(r'(?:^|(?<=[\s.,;:!?]))(Beloved|Lover|Friends|Brothers)(?=\s+[A-Z“‘])', '', s)
    return s


def classify(ours, theirs, ref):
    if squash(ours) == squash(theirs):
        return 'identical'
    if nospace(ours) == nospace(theirs):
        return 'spacing'
    if nospace(ours) == nospace(artefact_free(theirs, ref)):
        return 'artefact'
    return 'DIFFERENT'


def spacing_kind(ours, theirs):
    """Describe a spacing-only difference: joined words or extra spaces."""
    a, b = squash(ours).split(' '), squash(theirs).split(' ')
    if len(b) < len(a):
        return 'diatheke joins words (around a footnote or a quotation tag)'
    if len(b) > len(a):
        return 'diatheke splits words (KJV Strong\'s-tagged halves, "where in") or spaces punctuation'
    return 'spaces in other places'


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--count', type=int, default=300, help='random verses per file (default 300)')
    ap.add_argument('--data', default=HERE)
    ap.add_argument('--web-module', default='engWEB2015eb')
    ap.add_argument('--kjv-module', default='engKJV2006eb')
    ap.add_argument('-v', '--verbose', action='store_true', help='show every non-identical verse')
    args = ap.parse_args()

    rng = random.Random(args.seed)
    bad = 0
    for fname, module in (('web.txt', args.web_module), ('kjv.txt', args.kjv_module)):
        with open(os.path.join(args.data, fname), encoding='utf-8') as f:
            rows = dict(line.rstrip('\n').split('\t') for line in f)
        refs = [r for r in ALWAYS if r in rows]
        refs += rng.sample(sorted(set(rows) - set(refs)), min(args.count, len(rows) - len(refs)))
        tally = collections.Counter()
        kinds = collections.Counter()
        for ref in refs:
            ours = rows[ref]
            relocated = module == args.web_module and ref.startswith('Romans 16:2') and ref[-2:] in ('25', '26', '27')
            theirs = diatheke(module, 'Romans 14:23' if relocated else ref)
            if theirs is None:
                print('%s %s: diatheke returned nothing' % (module, ref))
                tally['no output'] += 1
                bad += 1
                continue
            if relocated:
                verdict = 'relocated' if squash(ours) in squash(theirs) else 'DIFFERENT'
            elif module == args.web_module and ref == 'Romans 14:23':
                verdict = 'relocated' if squash(theirs).startswith(squash(ours) + ' Now to him') else 'DIFFERENT'
            else:
                verdict = classify(ours, theirs, ref)
            tally[verdict] += 1
            if verdict == 'spacing':
                kinds[spacing_kind(ours, theirs)] += 1
            if verdict == 'DIFFERENT':
                bad += 1
            if verdict == 'DIFFERENT' or (args.verbose and verdict != 'identical'):
                print('%s %s: %s' % (module, ref, verdict))
                print('   ours:     %s' % ours)
                print('   diatheke: %s' % squash(theirs)[:400])
                if verdict == 'DIFFERENT':
                    diff = difflib.ndiff(squash(ours).split(' '), squash(theirs).split(' '))
                    print('   diff:     %s' % ' '.join(d for d in diff if d[:1] in '+-'))
        print('%s vs %s: %d verses checked (seed %d): %s' % (
            fname, module, len(refs), args.seed,
            ', '.join('%s %d' % kv for kv in sorted(tally.items()))))
        for kind, n in sorted(kinds.items()):
            print('    spacing: %s: %d' % (kind, n))
    if bad:
        print('FAILED: %d verse(s) differ beyond known diatheke artefacts' % bad)
        sys.exit(1)
    print('OK: all differences are known diatheke artefacts')


if __name__ == '__main__':
    main()
