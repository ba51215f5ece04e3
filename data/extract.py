#!/usr/bin/env python3
"""Extract the Quillmere verse sources from the installed SWORD modules.

How to run (from the repository root):

    sudo apt-get install sword-text-web sword-text-kjv sword-text-sparv python3-pysword
    python3 data/extract.py            # writes the files next to this script
    python3 data/extract.py --out DIR  # or somewhere else

If "python3" is not the Debian interpreter (pyenv, venv, ...), the script adds
/usr/lib/python3/dist-packages to its path to find pysword; "/usr/bin/python3
data/extract.py" also works.  Options: --sword PATH (default /usr/share/sword),
--refs FILE (default data/daily-references.txt).

What it writes (UTF-8, one verse per line, "location<TAB>words", LF endings):

    web.txt          whole World English Bible, 66 books (engWEB2015eb)
    kjv.txt          whole King James Version (engKJV2006eb)
    web-daily.txt    366 verses: the first day, then one per day of the year (WEB)
    kjv-daily.txt    the same 366 references (KJV)
    rv1909-daily.txt the same 366 references, Reina-Valera 1909 (spaRV1909eb),
                     with Spanish book names

The module text is OSIS markup with Strong's numbers, footnotes, headings and
milestones.  It is read raw with pysword and cleaned here (not with
pysword's cleaner and not with "diatheke -f plain"):

  * footnotes, cross references, headings, psalm superscriptions, Psalm 119
    letter headings, Song of Solomon speaker labels and the KJV's closing
    notes after the epistles ("Written to the Romans from ...") are dropped;
    the WEB glossary stored after Revelation 22:21 is cut off;
  * Strong's/morphology word tags are unwrapped (the words stay), as are the
    KJV's italic "added" words (kept as plain words); words in divine-name
    tags are set in capitals as printed ("LORD", "JAH"; ten KJV verses have
    "Lord" inside the tag, which diatheke also prints as "LORD");
  * a space lost where a footnote sat between two words is put back
    ("God created", not "Godcreated");
  * the KJV's pilcrows are removed, as are stray USFM "\\nd"/"\\+nd*"
    markers left in a few KJV verses; 50 New Testament words that the KJV
    module splits in two for its Strong's tags ("come bold ly unto the
    throne") are joined again (list below, KJV_SPLIT_WORDS);
  * whitespace is collapsed; characters outside Windows-1252 are mapped to a
    plain equivalent (a report is printed) or the run fails;
  * WEB: only the 66-book Protestant canon; empty verse slots are skipped;
    Romans 16:25-27, which the module keeps at the end of Romans 14:23, is
    split off and written as Romans 16:25-27;
  * RV1909: the printed convention of setting the first word of a chapter in
    capitals ("EN el principio") is undone ("En el principio"); psalm
    superscriptions and the Psalm 119 letter headings are dropped so each
    daily verse matches the English ones; words that the module runs
    together around "added" words are spaced ("para siempre es su").

The run ends with self-checks (counts, cp1252, tabs, spaces, known verses)
and exits non-zero if one fails.
"""

import argparse
import collections
import functools
import html
import os
import re
import sys

try:
    from pysword.modules import SwordModules
except ImportError:  # pyenv/venv python without the Debian dist-packages
    sys.path.append('/usr/lib/python3/dist-packages')
    from pysword.modules import SwordModules

HERE = os.path.dirname(os.path.abspath(__file__))

# (OSIS id, English name, Spanish name) -- the 66 books in canonical order.
BOOKS = [
    ('Gen', 'Genesis', 'Génesis'),
    ('Exod', 'Exodus', 'Éxodo'),
    ('Lev', 'Leviticus', 'Levítico'),
    ('Num', 'Numbers', 'Números'),
    ('Deut', 'Deuteronomy', 'Deuteronomio'),
    ('Josh', 'Joshua', 'Josué'),
    ('Judg', 'Judges', 'Jueces'),
    ('Ruth', 'Ruth', 'Rut'),
    ('1Sam', '1 Samuel', '1 Samuel'),
    ('2Sam', '2 Samuel', '2 Samuel'),
    ('1Kgs', '1 Kings', '1 Reyes'),
    ('2Kgs', '2 Kings', '2 Reyes'),
    ('1Chr', '1 Chronicles', '1 Crónicas'),
    ('2Chr', '2 Chronicles', '2 Crónicas'),
    ('Ezra', 'Ezra', 'Esdras'),
    ('Neh', 'Nehemiah', 'Nehemías'),
    ('Esth', 'Esther', 'Ester'),
    ('Job', 'Job', 'Job'),
    ('Ps', 'Psalm', 'Salmos'),
    ('Prov', 'Proverbs', 'Proverbios'),
    ('Eccl', 'Ecclesiastes', 'Eclesiastés'),
    ('Song', 'Song of Solomon', 'Cantares'),
    ('Isa', 'Isaiah', 'Isaías'),
    ('Jer', 'Jeremiah', 'Jeremías'),
    ('Lam', 'Lamentations', 'Lamentaciones'),
    ('Ezek', 'Ezekiel', 'Ezequiel'),
    ('Dan', 'Daniel', 'Daniel'),
    ('Hos', 'Hosea', 'Oseas'),
    ('Joel', 'Joel', 'Joel'),
    ('Amos', 'Amos', 'Amós'),
    ('Obad', 'Obadiah', 'Abdías'),
    ('Jonah', 'Jonah', 'Jonás'),
    ('Mic', 'Micah', 'Miqueas'),
    ('Nah', 'Nahum', 'Nahúm'),
    ('Hab', 'Habakkuk', 'Habacuc'),
    ('Zeph', 'Zephaniah', 'Sofonías'),
    ('Hag', 'Haggai', 'Hageo'),
    ('Zech', 'Zechariah', 'Zacarías'),
    ('Mal', 'Malachi', 'Malaquías'),
    ('Matt', 'Matthew', 'Mateo'),
    ('Mark', 'Mark', 'Marcos'),
    ('Luke', 'Luke', 'Lucas'),
    ('John', 'John', 'Juan'),
    ('Acts', 'Acts', 'Hechos'),
    ('Rom', 'Romans', 'Romanos'),
    ('1Cor', '1 Corinthians', '1 Corintios'),
    ('2Cor', '2 Corinthians', '2 Corintios'),
    ('Gal', 'Galatians', 'Gálatas'),
    ('Eph', 'Ephesians', 'Efesios'),
    ('Phil', 'Philippians', 'Filipenses'),
    ('Col', 'Colossians', 'Colosenses'),
    ('1Thess', '1 Thessalonians', '1 Tesalonicenses'),
    ('2Thess', '2 Thessalonians', '2 Tesalonicenses'),
    ('1Tim', '1 Timothy', '1 Timoteo'),
    ('2Tim', '2 Timothy', '2 Timoteo'),
    ('Titus', 'Titus', 'Tito'),
    ('Phlm', 'Philemon', 'Filemón'),
    ('Heb', 'Hebrews', 'Hebreos'),
    ('Jas', 'James', 'Santiago'),
    ('1Pet', '1 Peter', '1 Pedro'),
    ('2Pet', '2 Peter', '2 Pedro'),
    ('1John', '1 John', '1 Juan'),
    ('2John', '2 John', '2 Juan'),
    ('3John', '3 John', '3 Juan'),
    ('Jude', 'Jude', 'Judas'),
    ('Rev', 'Revelation', 'Apocalipsis'),
]
OSIS_IDS = [b[0] for b in BOOKS]
ENGLISH = {b[0]: b[1] for b in BOOKS}
SPANISH = {b[0]: b[2] for b in BOOKS}

MODULES = {'web': 'engWEB2015eb', 'kjv': 'engKJV2006eb', 'rv1909': 'spaRV1909eb'}

# ---------------------------------------------------------------------------
# Characters outside Windows-1252 and what they become.  Anything not listed
# here (and not encodable) stops the run, so a new module version cannot slip
# an unreadable character through.
CHAR_MAP = {
    '\u00a0': ' ',   # no-break space
    '\u2002': ' ', '\u2003': ' ', '\u2004': ' ', '\u2005': ' ', '\u2006': ' ',
    '\u2007': ' ', '\u2008': ' ', '\u2009': ' ', '\u200a': ' ', '\u202f': ' ',
    '\u205f': ' ', '\u3000': ' ',
    '\u200b': '', '\u200c': '', '\u200d': '', '\u2060': '', '\ufeff': '',
    '\u00ad': '',    # soft hyphen
    '\u2010': '-', '\u2011': '-',           # hyphen, non-breaking hyphen
    '\u2012': '\u2013',                     # figure dash -> en dash
    '\u2015': '\u2014',                     # horizontal bar -> em dash
    '\u2032': "'", '\u2033': '"',           # prime, double prime
}

# Spanish object pronouns that the RV1909 module sometimes keeps in an
# "added words" tag glued to the verb before it ("dános" + "lo").
ENCLITICS = {'lo', 'la', 'le', 'los', 'las', 'les', 'nos', 'os', 'me', 'te', 'se'}
# Words after which such a pronoun is a separate word, not an enclitic.
NOT_VERBS = {'no', 'que', 'y', 'como', 'os', 'dios', 'jehová', 'josué',
             'gentes', 'ellos', 'cuánto'}

TAG_RE = re.compile(r'<(/?)([A-Za-z]+)((?:[^>"]|"[^"]*")*?)(/?)>')
ATTR_RE = re.compile(r'([A-Za-z:]+)="([^"]*)"')
SKIP_ELEMENTS = {'note', 'title', 'speaker'}
SPACE_ELEMENTS = {'l', 'lg', 'lb', 'div', 'chapter', 'list', 'item', 'p',
                  'milestone'}
USFM_LEAK_RE = re.compile(r'\\\+?[a-z]+[0-9]*(?:\*| )')
NOTE = '\x00'   # placeholder where a footnote was removed
GAP = '\x01'    # start of an added word glued to the word before it
GAP_END = '\x02'  # end of that added word
OPENERS = '“‘([\u00bf\u00a1'      # opening quotes/brackets, ¿, ¡
CLOSERS = '”)]'


class Report:
    """Collects what the cleaner changed, for the end-of-run summary."""

    def __init__(self):
        self.mapped = collections.Counter()
        self.stripped = collections.Counter()
        self.notes = []

    def print(self):
        print('Characters mapped to fit Windows-1252:')
        if not self.mapped:
            print('  (none)')
        for (src, dst), n in sorted(self.mapped.items()):
            print('  U+%04X -> %s: %d' % (ord(src), ('U+%04X' % ord(dst)) if dst else 'removed', n))
        print('Stripped:')
        for what, n in sorted(self.stripped.items()):
            print('  %s: %d' % (what, n))
        for line in self.notes:
            print('  ' + line)


def clean_osis(raw, report, spanish=False):
    """Turn one verse of OSIS markup into plain text (whitespace not yet final)."""
    out = []
    depth = 0            # inside a skipped element (note, title, speaker)
    pos = 0
    prev_close = None    # name of the closing tag that ended right before pos
    gap_open = False     # inside an added-words tag glued to the word before
    divine = 0           # inside <divineName>: printed in small capitals
    for m in TAG_RE.finditer(raw):
        text = raw[pos:m.start()]
        closing, name, attrs, selfclosing = m.groups()
        if depth == 0:
            out.append(_small_caps(text) if divine else text)
        if text:
            prev_close = None
        pos = m.end()
        attr = dict(ATTR_RE.findall(attrs))
        if name == 'div' and attr.get('type') == 'book' and 'eID' in attr:
            break        # end of the book; anything after it is not verse text
        if name == 'div' and attr.get('type') in ('glossary', 'introduction'):
            break
        if name in SKIP_ELEMENTS and not selfclosing:
            if closing:
                depth -= 1
                if depth == 0:
                    report.stripped[name + 's'] += 1
                    if name == 'note':
                        out.append(NOTE)
            else:
                depth += 1
            prev_close = None
            continue
        if depth:
            continue
        if name == 'divineName' and not selfclosing:
            divine = max(0, divine + (-1 if closing else 1))
            continue
        if name in SPACE_ELEMENTS:
            out.append(' ')
            prev_close = None
            continue
        if spanish and not closing and prev_close is not None and (
                (prev_close == 'w' and name == 'transChange') or
                (prev_close == 'transChange' and name == 'w')):
            # Two word tags with nothing between them: the module lost the
            # space.  Keep an enclitic pronoun on its verb ("dános"+"lo").
            if name == 'transChange':
                out.append(GAP)
                gap_open = True
            else:
                out.append(' ')
        if closing and name == 'transChange' and gap_open:
            out.append(GAP_END)
            gap_open = False
        prev_close = name if closing else None
    else:
        if depth == 0:
            out.append(raw[pos:])
    text = ''.join(out)
    if spanish and GAP in text:
        text = _resolve_gaps(text)
    text = html.unescape(text)
    if USFM_LEAK_RE.search(text):
        report.stripped['stray USFM \\nd markers'] += len(USFM_LEAK_RE.findall(text))
        text = USFM_LEAK_RE.sub('', text)
    if '¶' in text:
        report.stripped['pilcrows (¶)'] += text.count('¶')
        text = text.replace('¶', ' ')
    if NOTE in text:
        text = _close_note_gaps(text)
    return text


def _small_caps(text):
    """The divine name is printed in small capitals: "Lord" -> "LORD", "LORD’s" stays."""
    return re.sub(r"([’'])S\b", r"\1s", text.upper())


def _resolve_gaps(text):
    """Decide, for each added word glued to the word before it, join or space."""
    def fix(m):
        before, added = m.group(1), m.group(2)
        if added.strip().lower() in ENCLITICS and before.lower().lstrip('¡¿') not in NOT_VERBS:
            return before + added.strip()
        return before + ' ' + added
    return re.sub(r'(\S*)%s([^%s]*)%s' % (GAP, GAP_END, GAP_END), fix, text).replace(GAP, ' ').replace(GAP_END, '')


def _close_note_gaps(text):
    """Put back a space that the module lost where a footnote was removed.

    The WEB keeps no space after a footnote ("God<note/>created"), so a
    removed note between a word (or punctuation) and a following word or
    opening quote becomes a space.  Before closing punctuation nothing is
    added, but a closing quote run that then touches a word gets a space
    after it ("Omega,<note/>”says" -> "Omega,” says").
    """
    text = re.sub(NOTE + '+', NOTE, text)
    text = re.sub(r'(?<=[^\s%s])%s(?=[^\W_]|[%s])' % (re.escape(OPENERS), NOTE, re.escape(OPENERS)),
                  ' ', text)
    text = re.sub(r'(?<=\S)%s([%s’]+)(?=[^\W\d_])' % (NOTE, re.escape(CLOSERS)), r'\1 ', text)
    return text.replace(NOTE, '')


def finish(text, report):
    """Map characters to cp1252 and normalise whitespace."""
    out = []
    for ch in text:
        if ch in CHAR_MAP:
            report.mapped[(ch, CHAR_MAP[ch])] += 1
            out.append(CHAR_MAP[ch])
        else:
            out.append(ch)
    text = ''.join(out)
    text = re.sub(r'\s+', ' ', text).strip()
    # A closing double quote never touches the next word in English; the
    # WEB's red-letter tags sometimes eat that space ("made clean.”Immediately").
    text, n = re.subn(r'”(?=[^\W\d_])', '” ', text)
    if n:
        report.stripped['(spaces restored after a closing quote)'] += n
    # A space the markup left before closing punctuation ("coins ?", "penny. ”").
    text, n = re.subn(r'(?<=[^\W_]|[.,;:!?]) (?=[.,;:!?”](?: |$))', '', text)
    if n:
        report.stripped['spaces before closing punctuation'] += n
    try:
        text.encode('cp1252')
    except UnicodeEncodeError:
        bad = sorted({'U+%04X' % ord(c) for c in text if not _cp1252(c)})
        raise SystemExit('character(s) %s not in Windows-1252 and not mapped: %r' % (bad, text))
    return text


def _cp1252(ch):
    try:
        ch.encode('cp1252')
        return True
    except UnicodeEncodeError:
        return False


# ---------------------------------------------------------------------------
class Module:
    def __init__(self, sword_path, key):
        modules = SwordModules(sword_path)
        found = modules.parse_modules()
        if key not in found:
            raise SystemExit('SWORD module %s not found under %s' % (key, sword_path))
        self.key = key
        self.conf = found[key]
        self.bible = modules.get_bible_from_module(key)
        # pysword decompresses a whole book per verse read; cache the blocks.
        self.bible._decompressed_text = functools.lru_cache(maxsize=4)(self.bible._decompressed_text)
        structure = self.bible.get_structure()
        self.books = {}
        for testament in structure.get_books().values():
            for book in testament:
                self.books[book.osis_name] = book
        missing = [b for b in OSIS_IDS if b not in self.books]
        if missing:
            raise SystemExit('%s lacks books %s' % (key, missing))

    def chapters(self, osis):
        return self.books[osis].chapter_lengths

    def raw(self, osis, chapter, verse):
        return self.bible.get(books=osis, chapters=chapter, verses=verse, clean=False)


def read_bible(module, report, spanish=False):
    """Yield (osis, chapter, verse, text) for the 66 books; text may be empty."""
    for osis in OSIS_IDS:
        for chapter, count in enumerate(module.chapters(osis), 1):
            for verse in range(1, count + 1):
                raw = module.raw(osis, chapter, verse)
                text = finish(clean_osis(raw, report, spanish=spanish), report)
                yield osis, chapter, verse, text


# --- repairs for particular modules -----------------------------------------
# In the New Testament the KJV module splits some words in two so that each
# half can carry its own Strong's number ("come bold ly", "there by some",
# "what soever").  These were found by comparing every KJV verse with the
# text of the Debian package bible-kjv-text and keeping only the places where
# that text has the single word and the module has the two halves as separate
# tagged words.  Each repair must apply, or the run stops.
KJV_SPLIT_WORDS = {
    'Matthew 11:6': ['who soever'], 'Matthew 11:20': ['where in'], 'Matthew 11:27': ['whom soever'],
    'Matthew 12:4': ['shew bread'], 'Matthew 12:32': ['who soever'], 'Matthew 12:50': ['who soever'],
    'Matthew 25:6': ['mid night'], 'Matthew 26:53': ['can not'], 'Mark 2:19': ['can not'],
    'Mark 7:18': ['can not'], 'Mark 10:15': ['there in'], 'Luke 11:7': ['can not'],
    'John 3:3': ['can not'], 'John 3:5': ['can not'], 'John 10:35': ['can not'],
    'Acts 4:16': ['can not'], 'Acts 4:20': ['can not'], 'Acts 5:39': ['can not'],
    'Acts 7:49': ['foot stool'], 'Philippians 1:18': ['there in'], 'Philippians 2:2': ['like minded'],
    'Philippians 3:16': ['where to'], 'Philippians 4:10': ['where in'], 'Colossians 2:7': ['there in'],
    'Colossians 2:12': ['where in'], 'Colossians 3:17': ['what soever'], 'Colossians 3:23': ['what soever'],
    '1 Thessalonians 2:6': ['burden some'], '1 Timothy 2:7': ['where unto'], '1 Timothy 5:25': ['can not'],
    '1 Timothy 6:4': ['where of'], '1 Timothy 6:7': ['no thing'], '1 Timothy 6:12': ['where unto'],
    '2 Timothy 1:11': ['where unto'], '2 Timothy 2:9': ['where in'], '2 Timothy 2:13': ['can not'],
    'Hebrews 4:6': ['there in'], 'Hebrews 4:15': ['can not'], 'Hebrews 4:16': ['bold ly'],
    'Hebrews 5:3': ['here of'], 'Hebrews 6:17': ['where in'], 'Hebrews 9:2': ['where in'],
    'Hebrews 9:4': ['where in'], 'Hebrews 9:5': ['can not'], 'Hebrews 10:29': ['where with'],
    'Hebrews 11:37': ['goat skins'], 'Hebrews 12:11': ['there by'], 'Hebrews 12:15': ['there by'],
    'Hebrews 13:2': ['there by'], 'Hebrews 13:10': ['where of'],
}


def kjv_verses(module, report):
    verses = []
    joined = 0
    for osis, c, v, text in read_bible(module, report):
        if not text:
            continue
        for pair in KJV_SPLIT_WORDS.get(location(osis, c, v), ()):
            a, b = pair.split(' ')
            text, n = re.subn(r'\b(%s) (%s)\b' % (a, b), r'\1\2', text, count=1, flags=re.I)
            if n != 1:
                raise SystemExit('KJV %s: "%s" not found; check the module' % (location(osis, c, v), pair))
            joined += 1
        verses.append((osis, c, v, text))
    report.notes.append('KJV: words split in two by the module joined again: %d (e.g. "bold ly" -> "boldly")'
                        % joined)
    return verses


ROM_DOXOLOGY_SPLIT = ('long ages, ', 'the nations; ')


def web_verses(module, report):
    verses = []
    doxology = None
    empty = []
    for osis, c, v, text in read_bible(module, report):
        if osis == 'Rom' and c == 14 and v == 23:
            own, sep, rest = text.partition(' Now to him who is able to establish you')
            if not sep:
                raise SystemExit('WEB Romans 14:23 no longer holds the doxology; check the module')
            text = own
            doxology = ('Now to him who is able to establish you' + rest).strip()
        if osis == 'Rom' and c == 16 and v in (25, 26, 27):
            if text:
                raise SystemExit('WEB Romans 16:%d is no longer empty; check the module' % v)
            continue
        if not text:
            empty.append('%s %d:%d' % (ENGLISH[osis], c, v))
            continue
        verses.append((osis, c, v, text))
    # Romans 16:25-27 go right after the last verse of Romans 16.
    a, b = ROM_DOXOLOGY_SPLIT
    i, j = doxology.index(a) + len(a), doxology.index(b) + len(b)
    parts = [doxology[:i].strip(), doxology[i:j].strip(), doxology[j:].strip()]
    last = max(k for k, (o, c, v, t) in enumerate(verses) if o == 'Rom' and c == 16)
    for n, part in enumerate(parts):
        verses.insert(last + 1 + n, ('Rom', 16, 25 + n, part))
    report.notes.append('WEB: Romans 16:25-27 taken from the end of Romans 14:23 and split into three verses')
    report.notes.append('WEB: empty verse slots skipped (%d): %s' % (len(empty), ', '.join(empty)))
    return verses


SPANISH_CAPS = 'A-ZÁÉÍÓÚÑÜÂÊÎÔÛ'
HEBREW_LETTERS = ('ALEPH BETH GIMEL DALETH HE VAU ZAIN CHETH TETH JOD CAPH LAMED MEM '
                  'NUN SAMECH AIN PE TZADDI COPH RESH SIN SHIN TAU').split()


def rv1909_verses(module, report, kjv_psalm_titles):
    """All RV1909 verses, with the print conventions undone (see docstring)."""
    verses = [list(x) for x in read_bible(module, report, spanish=True)]
    # Words that are capitalised inside sentences are proper nouns ("Jehová").
    shape = collections.Counter()
    for osis, c, v, text in verses:
        words = text.split(' ')
        for k in range(1, len(words)):
            if words[k - 1][-1:] in '.:;?!':
                continue
            w = words[k].strip('¡¿,.;:!?()“”‘’"\'')
            if not w or not w[0].isalpha():
                continue
            if w[0].isupper() and not w.isupper():
                shape[(w.lower(), 'cap')] += 1
            elif w.islower():
                shape[(w.lower(), 'low')] += 1

    def proper(word):
        return shape[(word.lower(), 'cap')] > shape[(word.lower(), 'low')]

    caps_word = r'[%s]{2,}' % SPANISH_CAPS
    # optional short lead-in sentence ("Aleluya. "), then the capitals run
    lead = re.compile(r'^((?:[^.:;!?]{1,40}[.:] )?[¡¿]?)((?:[%s] ){0,2}[¡¿]?%s(?: %s)*)(?=[\s,.;:!?]|$)'
                      % (SPANISH_CAPS, caps_word, caps_word))
    supers = re.compile(r'^(.+?[.:,?!]) ([¡¿]?(?:[%s] )?[¡¿]?%s\b)' % (SPANISH_CAPS, caps_word))
    stanza = re.compile(r'^(%s)\.? ' % '|'.join(HEBREW_LETTERS))
    n_super = n_caps = n_stanza = 0
    for item in verses:
        osis, c, v, text = item
        if osis == 'Ps' and v == 1 and (c, v) in kjv_psalm_titles:
            m = supers.match(text)
            if not m:
                raise SystemExit('RV1909 Psalm %d:1: superscription not found: %r' % (c, text))
            text = text[m.start(2):]
            n_super += 1
        if osis == 'Ps' and c == 119 and v % 8 == 1:
            m = stanza.match(text)
            if not m:
                raise SystemExit('RV1909 Psalm 119:%d: letter heading not found: %r' % (v, text))
            text = text[m.end():]
            n_stanza += 1
        if v == 1:
            m = lead.match(text)
            if m:
                words = m.group(2).split(' ')
                fixed = []
                for k, w in enumerate(words):
                    core = w.lstrip('¡¿')
                    pre = w[:len(w) - len(core)]
                    if k == 0 or proper(core):
                        core = core[:1] + core[1:].lower()
                    else:
                        core = core.lower()
                    fixed.append(pre + core)
                text = m.group(1) + ' '.join(fixed) + text[m.end():]
                n_caps += 1
        item[3] = text
    report.notes.append('RV1909: psalm superscriptions dropped: %d; Psalm 119 letter headings dropped: %d; '
                        'chapter-opening capitals set in normal case: %d' % (n_super, n_stanza, n_caps))
    return [tuple(x) for x in verses if x[3]]


def kjv_psalm_titles(module):
    titles = set()
    for c, count in enumerate(module.chapters('Ps'), 1):
        if '<title' in module.raw('Ps', c, 1) and 'type="psalm"' in module.raw('Ps', c, 1):
            titles.add((c, 1))
    return titles


# --- references ---------------------------------------------------------------
def parse_ref(ref):
    m = re.match(r'^\s*(.+?)\s+(\d+):(\d+)\s*$', ref) or re.match(r'^\s*([1-3]?[A-Za-z]+)\.(\d+)\.(\d+)\s*$', ref)
    if not m:
        raise ValueError('bad reference %r' % ref)
    name, c, v = m.group(1), int(m.group(2)), int(m.group(3))
    lookup = {b[0].lower(): b[0] for b in BOOKS}
    lookup.update({b[1].lower(): b[0] for b in BOOKS})
    lookup['psalms'] = 'Ps'
    if name.lower() not in lookup:
        raise ValueError('unknown book in %r' % ref)
    return lookup[name.lower()], c, v


def read_refs(path):
    refs = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            refs.append(parse_ref(line))
    return refs


def location(osis, c, v, spanish=False):
    return '%s %d:%d' % ((SPANISH if spanish else ENGLISH)[osis], c, v)


def write(path, rows):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        for loc, text in rows:
            f.write('%s\t%s\n' % (loc, text))


# --- checks -------------------------------------------------------------------
def check_file(path, expect_lines=None):
    problems = []
    with open(path, 'rb') as f:
        data = f.read()
    if b'\r' in data:
        problems.append('CR in file')
    lines = data.decode('utf-8').split('\n')
    if lines[-1] != '':
        problems.append('no final newline')
    lines = lines[:-1]
    seen = set()
    for n, line in enumerate(lines, 1):
        parts = line.split('\t')
        if len(parts) != 2:
            problems.append('line %d: %d tab-separated fields' % (n, len(parts)))
            continue
        loc, words = parts
        if not words or not loc:
            problems.append('line %d: empty field' % n)
        if '  ' in line or words != words.strip() or loc != loc.strip():
            problems.append('line %d: stray spaces' % n)
        if re.search(r'[<>{}\\]|\b[HG]\d{3,5}\b|strong:[HG]?\d|lemma=|morph=|&[a-z]+;', words):
            problems.append('line %d: markup left: %r' % (n, words[:80]))
        if NOTE in words or GAP in words or GAP_END in words or '¶' in words:
            problems.append('line %d: placeholder or pilcrow left' % n)
        try:
            line.encode('cp1252')
        except UnicodeEncodeError:
            problems.append('line %d: not Windows-1252' % n)
        if loc in seen:
            problems.append('line %d: duplicate location %s' % (n, loc))
        seen.add(loc)
    if expect_lines is not None and len(lines) != expect_lines:
        problems.append('%d lines, expected %d' % (len(lines), expect_lines))
    return lines, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--sword', default='/usr/share/sword')
    ap.add_argument('--out', default=HERE)
    ap.add_argument('--refs', default=os.path.join(HERE, 'daily-references.txt'))
    args = ap.parse_args()

    report = Report()
    web_mod = Module(args.sword, MODULES['web'])
    kjv_mod = Module(args.sword, MODULES['kjv'])
    rv_mod = Module(args.sword, MODULES['rv1909'])
    for mod in (web_mod, kjv_mod, rv_mod):
        print('%s version %s (%s)' % (mod.key, mod.conf.get('version', '?'), mod.conf.get('swordversiondate', '?')))

    web = web_verses(web_mod, report)
    kjv = kjv_verses(kjv_mod, report)
    rv = rv1909_verses(rv_mod, report, kjv_psalm_titles(kjv_mod))

    os.makedirs(args.out, exist_ok=True)
    write(os.path.join(args.out, 'web.txt'), [(location(o, c, v), t) for o, c, v, t in web])
    write(os.path.join(args.out, 'kjv.txt'), [(location(o, c, v), t) for o, c, v, t in kjv])

    refs = read_refs(args.refs)
    dup = [r for r, n in collections.Counter(refs).items() if n > 1]
    if len(refs) != 366 or dup:
        raise SystemExit('%s: %d references (need 366), duplicates: %s' % (args.refs, len(refs), dup))
    # The RV1909 module numbers a few chapters differently from the KJV
    # (Job 38-41, Jonah 1-2, ...); a daily verse must not come from one.
    counts = {name: collections.Counter((o, c) for o, c, v, t in verses)
              for name, verses in (('kjv', kjv), ('rv1909', rv))}
    for ref in refs:
        if counts['kjv'][ref[:2]] != counts['rv1909'][ref[:2]]:
            raise SystemExit('%s: RV1909 numbers this chapter differently from the KJV; choose another verse'
                             % location(*ref))
    tables = {'web': web, 'kjv': kjv, 'rv1909': rv}
    for name, verses in tables.items():
        index = {(o, c, v): t for o, c, v, t in verses}
        rows = []
        for ref in refs:
            if ref not in index:
                raise SystemExit('%s has no verse %s' % (name, location(*ref)))
            rows.append((location(*ref, spanish=(name == 'rv1909')), index[ref]))
        write(os.path.join(args.out, '%s-daily.txt' % name), rows)

    report.print()

    # Self-checks on what was written.
    failed = False
    results = {}
    for name, expect in (('web.txt', None), ('kjv.txt', 31102), ('web-daily.txt', 366),
                         ('kjv-daily.txt', 366), ('rv1909-daily.txt', 366)):
        lines, problems = check_file(os.path.join(args.out, name), expect)
        results[name] = dict(l.split('\t') for l in lines)
        results[name + ':list'] = lines
        print('%-17s %6d lines %s' % (name, len(lines), 'ok' if not problems else 'PROBLEMS'))
        for p in problems[:20]:
            print('   ', p)
        failed |= bool(problems)
    expectations = [
        ('web.txt', 'Genesis 1:1', 'In the beginning, God created the heavens and the earth.'),
        ('kjv.txt', 'John 11:35', 'Jesus wept.'),
        ('kjv.txt', 'Genesis 1:1', 'In the beginning God created the heaven and the earth.'),
        ('web.txt', 'Romans 14:23', 'But he who doubts is condemned if he eats, because it isn’t of faith; '
                                    'and whatever is not of faith is sin.'),
    ]
    for name, loc, text in expectations:
        got = results[name].get(loc)
        if got != text:
            print('CHECK FAILED %s %s: %r' % (name, loc, got))
            failed = True
    for name in ('web.txt', 'kjv.txt'):
        lines = results[name + ':list']
        if not lines[-1].startswith('Revelation 22:21\t') or 'Romans 16:25' not in results[name] \
                or not lines[0].startswith('Genesis 1:1\t'):
            print('CHECK FAILED %s: first/last line or Romans 16:25' % name)
            failed = True
    locs = [[l.split('\t')[0] for l in results[n + ':list']] for n in ('web-daily.txt', 'kjv-daily.txt')]
    if locs[0] != locs[1]:
        print('CHECK FAILED: daily files differ in references')
        failed = True
    rvtext = '\n'.join(results['rv1909-daily.txt:list'])
    if not all(ch in rvtext for ch in 'éñá') or re.search(r'[HG]\d{3,4}|<', rvtext):
        print('CHECK FAILED: Spanish accents or tags')
        failed = True
    print('web.txt: %d verses, kjv.txt: %d verses' % (len(results['web.txt']), len(results['kjv.txt'])))
    if failed:
        sys.exit(1)
    print('all checks passed')


if __name__ == '__main__':
    main()
