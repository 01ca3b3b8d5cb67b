#!/usr/bin/env python3
"""Fails when two sources that may be compiled in one unit (a unity build) hold names that meet there.

The game and each test program are compiled several sources to a unit, and which sources share a
unit changes whenever a source comes or goes, so no two sources of one target may bring the same name
into a unit. For every pair of sources of a target this finds:
  - the same name declared by both at namespace scope where only the source sees it standalone: in an
    unnamed namespace, `static`, a `const` or `constexpr` variable, a type, enumerator, alias,
    using-declaration or namespace alias, a function no header declares (by name, whatever the
    signature: an overload from another source can be chosen without a word);
  - a name one source declares that a header another source includes (and the first does not)
    also declares;
  - a macro one source leaves defined that the other uses, or defines before an include that the
    other also includes;
  - a `using namespace` at namespace scope in one source that brings a name into the other's lookup.
Each finding names both files and the name. The sources of each target are the ones CMake lists in
<build>/unit-sources.txt (written when the build is configured); see scripts/check-units.sh.
"""
import os
import re
import sys
from collections import defaultdict

IDENT = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
SPECIFIERS = {'static', 'inline', 'constexpr', 'const', 'extern', 'thread_local', 'volatile',
              'mutable', 'typedef', 'friend', 'virtual', 'explicit', 'consteval', 'constinit',
              'register'}
CLASS_KEYS = {'class', 'struct', 'union', 'enum'}
HEADER_EXT = ('.h', '.hpp', '.hh', '.hxx', '.inl')
# Library headers redefine keywords only for old compilers, under an #if this scan does not follow.
KEYWORDS = set('''alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue
co_await co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return short
signed sizeof static static_assert static_cast struct switch template this thread_local throw true
try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq'''.split())


class Tok:
    __slots__ = ('v', 'line', 'kind')

    def __init__(self, v, line, kind):
        self.v, self.line, self.kind = v, line, kind

    def __repr__(self):
        return self.v


class Directive:
    __slots__ = ('kind', 'name', 'line', 'pos', 'text')

    def __init__(self, kind, name, line, pos, text):
        self.kind, self.name, self.line, self.pos, self.text = kind, name, line, pos, text


TOKEN = re.compile(r"""
    (?P<nl>\n)
  | (?P<ws>[ \t\r\f\v]+|\\\n)
  | (?P<line_comment>//(?:[^\n\\]|\\.)*)
  | (?P<block_comment>/\*.*?(?:\*/|\Z))
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]{0,16})\(.*?\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<num>\.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.'])*)
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<punct><=>|<<=|>>=|\.\.\.|->\*|::|->|==|!=|<=|>=|&&|\|\||\+\+|--|\+=|-=|\*=|/=|%=|&=|\|=|\^=|<<|\.\*|.)
""", re.X | re.S)
DIRECTIVE_LINE = re.compile(r'[ \t]*#(?:[^\n\\]|\\.)*', re.S)


def lex(text):
    """Tokens of the code (comments and the text of literals dropped) and the preprocessor lines."""
    toks, directives = [], []
    pos, n, line = 0, len(text), 1
    at_line_start = True
    while pos < n:
        if at_line_start:
            m = DIRECTIVE_LINE.match(text, pos)
            if m:
                start_line = line
                raw = m.group(0)
                line += raw.count('\n')
                pos = m.end()
                d = re.sub(r'/\*.*?\*/', ' ', raw.replace('\\\n', ' '), flags=re.S)
                d = re.sub(r'//.*', '', d).strip()[1:].strip()
                m = re.match(r'(define|undef|include)\s*(.*)', d, re.S)
                if m:
                    kind, rest = m.group(1), m.group(2).strip()
                    if kind == 'include':
                        inc = re.match(r'(["<])([^">]+)[">]', rest)
                        if inc:
                            directives.append(Directive('include', inc.group(2), start_line, len(toks),
                                                        inc.group(1)))
                    else:
                        name = IDENT.match(rest)
                        if name:
                            directives.append(Directive(kind, name.group(0), start_line, len(toks),
                                                        rest[name.end():]))
                elif re.match(r'(if|ifdef|ifndef|elif)\b', d):
                    # Identifiers a directive reads (#if NAME, #ifdef NAME) are uses of that name.
                    for word in IDENT.findall(d[2:]):
                        directives.append(Directive('use', word, start_line, len(toks), ''))
                continue
        m = TOKEN.match(text, pos)
        kind = m.lastgroup
        value = m.group(0)
        pos = m.end()
        if kind == 'nl':
            line += 1
            at_line_start = True
            continue
        if kind in ('ws', 'line_comment', 'block_comment'):
            line += value.count('\n')
            continue
        at_line_start = False
        if kind in ('raw', 'delim'):
            toks.append(Tok('""', line, 'str'))
            line += value.count('\n')
        elif kind == 'str':
            toks.append(Tok('""', line, 'str'))
        elif kind == 'chr':
            toks.append(Tok("''", line, 'chr'))
        else:
            toks.append(Tok(value, line, kind))
    return toks, directives


CLOSE = {'(': ')', '[': ']', '{': '}'}


def skip_group(toks, i):
    """Index after the bracket group that opens at toks[i]."""
    opener, closer, depth = toks[i].v, CLOSE[toks[i].v], 0
    while i < len(toks):
        v = toks[i].v
        if v == opener:
            depth += 1
        elif v == closer:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(toks, i):
    """Index after the template argument or parameter list that opens at toks[i] ('<')."""
    depth = 0
    while i < len(toks):
        v = toks[i].v
        if v in '([{':
            i = skip_group(toks, i)
            continue
        if v == '<':
            depth += 1
        elif v == '>':
            depth -= 1
        elif v == '>>':
            depth -= 2
        elif v in (';', '}'):
            return i
        i += 1
        if depth <= 0:
            return i
    return i


class Decl:
    """A name a file brings to namespace scope."""
    __slots__ = ('name', 'kind', 'line', 'path', 'local', 'target', 'file', 'params')

    def __init__(self, name, kind, line, path, local, target=None):
        self.name, self.kind, self.line, self.path = name, kind, line, path
        self.local = local      # only this file sees it standalone (linkage or a type of its own)
        self.target = target    # what an alias or using-declaration names: the same one twice is fine
        self.file = None
        self.params = set()


class FileScan:
    """The namespace-scope names, using-directives, includes, macros and words of one file."""

    def __init__(self, path, text, function_macros=(), directive_macros=None):
        self.path = path
        self.toks, self.directives = lex(text)
        self.decls = []
        self.using = []        # (namespace, line, path it stands in)
        self.namespaces = defaultdict(set)   # namespace path -> names declared in it
        self.kinds = defaultdict(set)        # (namespace path, name) -> what kind of name
        self.function_macros = set(function_macros)
        self.directive_macros = directive_macros or {}
        self.opened = set()
        self._scope(0, (), False)
        self.words = set(t.v for t in self.toks if t.kind == 'id')
        # Words read unqualified: what a using-directive elsewhere could change the meaning of.
        # (Before `::` a name is looked up as a namespace or type only.)
        self.free_words, self.free_scopes = set(), set()
        for k, t in enumerate(self.toks):
            if t.kind == 'id' and not (k and self.toks[k - 1].v in ('::', '.', '->')):
                if k + 1 < len(self.toks) and self.toks[k + 1].v == '::':
                    self.free_scopes.add(t.v)
                else:
                    self.free_words.add(t.v)
        # Namespaces whose names this file's code already sees somewhere: those it opens, and those
        # a using-directive at any scope names.
        self.sees = set(self.opened)
        for k, t in enumerate(self.toks):
            if t.v == 'namespace' and k and self.toks[k - 1].v == 'using':
                words = []
                for x in self.toks[k + 1:]:
                    if x.v == ';':
                        break
                    words.append(x.v)
                self.sees.add(''.join(words).lstrip(':'))
            elif t.v in self.directive_macros:
                self.sees.add(self.directive_macros[t.v])
        for d in self.directives:
            if d.kind == 'use':
                self.words.add(d.name)
                self.free_words.add(d.name)

    # -- namespace scope --------------------------------------------------------------------------
    def _scope(self, i, path, anon):
        toks = self.toks
        while i < len(toks):
            t = toks[i]
            v = t.v
            if v == '}':
                return i + 1
            if v == ';':
                i += 1
                continue
            if v == 'namespace' or (v == 'inline' and i + 1 < len(toks) and toks[i + 1].v == 'namespace'):
                i = self._namespace(i + (1 if v == 'namespace' else 2), path, anon)
                continue
            if v == 'extern' and i + 1 < len(toks) and toks[i + 1].kind == 'str':
                if i + 2 < len(toks) and toks[i + 2].v == '{':
                    i = self._scope(i + 3, path, anon)
                    continue
                i += 2
                continue
            if v == 'using':
                i = self._using(i, path, anon)
                continue
            if v in ('static_assert', 'asm'):
                i = self._to_semicolon(i)
                continue
            if v in self.directive_macros and (i + 1 >= len(toks) or toks[i + 1].v != '('):
                self.using.append((self.directive_macros[v], t.line, path))
                i += 1
                continue
            if t.kind == 'id' and i + 1 < len(toks) and toks[i + 1].v == '(' and \
                    (v in self.function_macros or re.fullmatch(r'[A-Z][A-Z0-9_]+', v)):
                i = self._macro_call(i, path, anon)
                continue
            i = self._declaration(i, path, anon)
        return i

    def _to_semicolon(self, i):
        toks = self.toks
        while i < len(toks) and toks[i].v != ';':
            if toks[i].v in '([{':
                i = skip_group(toks, i)
                continue
            if toks[i].v == '}':
                return i
            i += 1
        return i + 1

    def _namespace(self, i, path, anon):
        toks = self.toks
        names = []
        while i < len(toks) and (toks[i].kind == 'id' or toks[i].v in ('::', 'inline')):
            if toks[i].kind == 'id' and toks[i].v != 'inline':
                names.append(toks[i].v)
            i += 1
        if i < len(toks) and toks[i].v == '=':
            end = self._to_semicolon(i)
            target = ''.join(x.v for x in toks[i + 1:end - 1])
            if names:
                self._add(Decl(names[0], 'namespace alias', toks[i].line, path, True, target))
            return end
        if i < len(toks) and toks[i].v == '{':
            if not names:
                return self._scope(i + 1, path + ('',), True)
            self.opened.add('::'.join(p for p in path + tuple(names) if p))
            for depth, name in enumerate(names):
                # The same namespace opened by two files is one namespace; only another kind of
                # name clashes with it.
                self._add(Decl(name, 'namespace', toks[i].line, path + tuple(names[:depth]), anon,
                               'namespace'))
            return self._scope(i + 1, path + tuple(names), anon)
        return i + 1

    def _using(self, i, path, anon):
        toks = self.toks
        line = toks[i].line
        end = self._to_semicolon(i)
        body = [x for x in toks[i + 1:end - 1]]
        if body and body[0].v == 'namespace':
            self.using.append((''.join(x.v for x in body[1:]).lstrip(':'), line, path))
        elif len(body) >= 2 and body[0].kind == 'id' and body[1].v == '=':
            self._add(Decl(body[0].v, 'alias', line, path, True, ' '.join(x.v for x in body[2:])))
        else:
            words = [x for x in body if x.v != 'typename']
            if words and words[-1].kind == 'id':
                self._add(Decl(words[-1].v, 'using-declaration', line, path, True,
                               ''.join(x.v for x in words).lstrip(':')))
        return end

    def _macro_call(self, i, path, anon):
        toks = self.toks
        name = toks[i].v
        end = skip_group(toks, i + 1)
        if name.startswith('INSTANTIATE_') and name.endswith('_P'):
            args = [x.v for x in toks[i + 2:end - 1] if x.kind == 'id']
            if len(args) >= 2:
                # The generator functions a parameterized instantiation defines are named after both.
                self._add(Decl(f'{name}({args[0]}, {args[1]})', 'instantiation', toks[i].line,
                               path, True))
        if end < len(toks) and toks[end].v == '{':
            return skip_group(toks, end)
        if end < len(toks) and toks[end].v == ';':
            return end + 1
        return end

    def _add(self, decl, defines=True):
        """Records a name declared at namespace scope; `defines`: the file brings it (a definition,
        or anything in an unnamed namespace), rather than redeclaring what another file defines."""
        decl.file = self.path
        ns = tuple(p for p in decl.path if p)
        self.namespaces[ns].add(decl.name)
        self.kinds[(ns, decl.name)].add(decl.kind)
        if defines:
            self.decls.append(decl)

    # -- one declaration at namespace scope -------------------------------------------------------
    def _declaration(self, i, path, anon):
        toks = self.toks
        start = i
        is_template = False
        while i < len(toks) and toks[i].v == 'template':
            is_template = True
            i += 1
            if i < len(toks) and toks[i].v == '<':
                i = skip_angles(toks, i)
            else:
                # An explicit instantiation: nothing new.
                return self._to_semicolon(i)
        # Attributes.
        while i + 1 < len(toks) and toks[i].v == '[' and toks[i + 1].v == '[':
            i = skip_group(toks, i)
        head = []   # the declaration's tokens at its own level, groups folded to one token
        body_line = toks[i].line if i < len(toks) else 0
        class_key = None
        seen_eq = seen_paren = False
        function_body = False
        class_body_at = None
        while i < len(toks):
            t = toks[i]
            v = t.v
            if v == ';':
                i += 1
                break
            if v == '}':
                break
            if v in CLASS_KEYS and class_key is None and not seen_eq and not seen_paren and \
                    all(h.v in SPECIFIERS for h in head):
                class_key = v
                head.append(t)
                i += 1
                continue
            if v == '(' or v == '[':
                end = skip_group(toks, i)
                head.append(Tok(v + CLOSE[v], t.line, 'group'))
                head[-1].kind = ('group', toks[i + 1:end - 1])
                if v == '(' and not seen_eq:
                    seen_paren = True
                i = end
                continue
            if v == '{':
                end = skip_group(toks, i)
                if class_key is not None and class_body_at is None and not seen_eq and not seen_paren:
                    class_body_at = len(head)
                    head.append(Tok('{}', t.line, ('body', toks[i + 1:end - 1])))
                    i = end
                    continue
                if seen_eq:
                    head.append(Tok('{}', t.line, 'init'))
                    i = end
                    continue
                if seen_paren:
                    function_body = True
                    i = end
                    break
                head.append(Tok('{}', t.line, 'init'))
                i = end
                continue
            if v == '=':
                seen_eq = True
            head.append(t)
            i += 1
        if i == start:
            return i + 1
        self._name_declaration(head, path, anon, is_template, class_key, class_body_at,
                               function_body, body_line)
        return i

    def _name_declaration(self, head, path, anon, is_template, class_key, class_body_at,
                          function_body, line):
        specifiers = set()
        k = 0
        while k < len(head) and head[k].v in SPECIFIERS:
            specifiers.add(head[k].v)
            k += 1
        static = 'static' in specifiers
        if class_key is not None:
            k += 1  # the class key
            if class_key == 'enum' and k < len(head) and head[k].v in ('class', 'struct'):
                scoped = True
                k += 1
            else:
                scoped = False
            while k < len(head) and isinstance(head[k].kind, tuple) and head[k].v == '[]':
                k += 1  # attributes
            name = None
            if k < len(head) and head[k].kind == 'id' and head[k].v not in ('final', 'alignas'):
                name = head[k].v
                # A qualified name or template arguments: a specialization or an out-of-line
                # definition of something declared elsewhere.
                if k + 1 < len(head) and head[k + 1].v in ('::', '<'):
                    return
            if class_body_at is None:
                # A forward declaration, or a variable of an elaborated type.
                if name and k + 1 < len(head) and head[k + 1].kind == 'id':
                    self._variables(head[k + 1:], path, anon, specifiers, False)
                elif name:
                    self._add(Decl(name, class_key, head[k].line, path, anon), False)
                return
            kind = {'class': 'class', 'struct': 'struct', 'union': 'union', 'enum': 'enum'}[class_key]
            if name:
                self._add(Decl(name, kind, head[k].line, path, True))
            if class_key == 'enum' and not scoped:
                self._enumerators(head[class_body_at].kind[1], path)
            rest = head[class_body_at + 1:]
            if rest:
                self._variables(rest, path, anon, specifiers, 'const' in specifiers or 'constexpr' in specifiers)
            return
        if 'typedef' in specifiers:
            name = self._declarator_name(head[k:])
            if name:
                self._add(Decl(name[0].v, 'alias', name[0].line, path, True,
                               ' '.join(h.v for h in head[k:] if h is not name[0])))
            return
        self._variables(head[k:], path, anon, specifiers, None, function_body, is_template)

    def _enumerators(self, body, path):
        expect = True
        depth = 0
        for t in body:
            if t.v in '([{':
                depth += 1
            elif t.v in ')]}':
                depth -= 1
            elif depth == 0 and t.v == ',':
                expect = True
            elif depth == 0 and expect and t.kind == 'id':
                self._add(Decl(t.v, 'enumerator', t.line, path, True))
                expect = False

    def _declarator_name(self, part):
        """The declared name of one declarator (with its type in front), or None if qualified."""
        # Cut at the initializer.
        cut = len(part)
        for k, t in enumerate(part):
            if t.v == '=' or t.kind == 'init':
                cut = k
                break
        part = part[:cut]
        # A name in parentheses: int (*name)(int), a pointer to function.
        for k, t in enumerate(part):
            if isinstance(t.kind, tuple) and t.v == '()' and k + 1 < len(part) and part[k + 1].v == '()':
                inner = [x for x in t.kind[1] if x.kind == 'id']
                if any(x.v in ('*', '&') for x in t.kind[1]) and inner:
                    return inner[-1], 'variable'
        # The name stands before the first parameter list or array bound at the top level.
        angle = 0
        last = None
        kind = 'variable'
        for k, t in enumerate(part):
            if t.v == '<':
                angle += 1
                continue
            if t.v == '>':
                angle -= 1
                continue
            if t.v == '>>':
                angle -= 2
                continue
            if angle > 0:
                continue
            if t.v == 'operator':
                op = []
                for x in part[k + 1:]:
                    if x.v == '()' and op:
                        break
                    op.append(x.v)
                    if x.v == '()':
                        break
                if k > 0 and part[k - 1].v == '::':
                    return None
                return Tok('operator' + ''.join(op), t.line, 'id'), 'function'
            if t.v == '->':
                break
            if isinstance(t.kind, tuple) and t.v == '()':
                kind = 'function'
                break
            if isinstance(t.kind, tuple) and t.v == '[]':
                break
            if t.kind == 'id':
                last = (k, t)
        if last is None:
            return None
        k, t = last
        if k > 0 and part[k - 1].v == '::':
            return None
        if t.v in SPECIFIERS or t.v in ('final', 'override', 'noexcept'):
            return None
        return t, kind

    def _variables(self, part, path, anon, specifiers, const_type, function_body=False,
                   is_template=False):
        """Names of an init-declarator list: `T a = 1, *b;` or one function."""
        pieces, cur, angle = [], [], 0
        for t in part:
            if t.v == '<' and not any(x.v == '=' for x in cur):
                angle += 1
            elif t.v == '>' and angle:
                angle -= 1
            elif t.v == '>>' and angle:
                angle = max(0, angle - 2)
            elif t.v == ',' and angle == 0:
                pieces.append(cur)
                cur = []
                continue
            cur.append(t)
        pieces.append(cur)
        first_type = None
        for n_piece, piece in enumerate(pieces):
            found = self._declarator_name(piece)
            if not found:
                continue
            name, kind = found
            if n_piece == 0:
                first_type = [x for x in piece[:piece.index(name)] if x.v not in SPECIFIERS] \
                    if name in piece else []
            if name.v == 'main':
                continue
            if kind == 'function' and not function_body:
                after = piece[piece.index(name) + 1:] if name in piece else []
                if after and isinstance(after[0].kind, tuple) and \
                        any(x.kind in ('num', 'str', 'chr') for x in after[0].kind[1]):
                    kind = 'variable'  # T name(1, 2): a variable initialized in parentheses
            if kind == 'function':
                local = anon or 'static' in specifiers
                decl = Decl(name.v, 'function', name.line, path, local)
                after = piece[piece.index(name) + 1:] if name in piece else []
                if after and isinstance(after[0].kind, tuple):
                    decl.params = {x.v for x in after[0].kind[1] if x.kind == 'id'}
                # Without a body and not local: a declaration of a function defined elsewhere.
                self._add(decl, function_body or local)
                continue
            if 'extern' in specifiers and not any(t.v == '=' for t in piece):
                self._add(Decl(name.v, 'variable', name.line, path, False), False)
                continue
            before = piece[:piece.index(name)] if name in piece else []
            if n_piece > 0:
                before = (first_type or []) + before
            local = anon or 'static' in specifiers or 'constexpr' in specifiers or \
                (('const' in specifiers or const_type or any(x.v == 'const' for x in before))
                 and 'extern' not in specifiers and 'inline' not in specifiers
                 and self._top_level_const(specifiers, before))
            self._add(Decl(name.v, 'variable', name.line, path, local))

    @staticmethod
    def _top_level_const(specifiers, before):
        stars = [k for k, x in enumerate(before) if x.v in ('*', '&', '&&')]
        if not stars:
            return 'const' in specifiers or any(x.v == 'const' for x in before)
        return any(x.v == 'const' for x in before[stars[-1] + 1:])


# -- the project's files and the headers they reach ------------------------------------------------
SYSTEM_DIRECTIVE = re.compile(
    r'^[ \t]*#[ \t]*(include|include_next|define|undef)[ \t]*([<"][^>"]+[>"]|[A-Za-z_]\w*)', re.M)


def compiler_include_dirs():
    """The folders the C++ compiler searches for <...> by itself."""
    import subprocess
    for cxx in (os.environ.get('CXX'), 'c++', 'g++', 'clang++'):
        if not cxx:
            continue
        try:
            out = subprocess.run([cxx, '-xc++', '-E', '-v', '-'], input='', capture_output=True,
                                 text=True, timeout=30).stderr
        except (OSError, subprocess.SubprocessError):
            continue
        dirs, inside = [], False
        for line in out.splitlines():
            if line.startswith('#include <...> search starts here'):
                inside = True
            elif line.startswith('End of search list'):
                break
            elif inside:
                dirs.append(os.path.realpath(line.strip()))
        if dirs:
            return dirs
    return ['/usr/local/include', '/usr/include/x86_64-linux-gnu', '/usr/include']


class Project:
    def __init__(self, root):
        self.root = root
        self.scans = {}
        self.outside = {}        # a header outside the project -> (includes, macros)
        self.closures = {}
        self.resolved = {}
        self.child_lists = {}
        self.directive_macros = {}
        self.function_macros = set()
        self.system_dirs = compiler_include_dirs()
        # The project's own macros that stand for a using-directive (USING_NS_CC) or for a
        # declaration at namespace scope (a function-like macro called there is not a function).
        for d, dirs, files in os.walk(root):
            dirs[:] = [x for x in dirs if not x.startswith(('.', 'build'))]
            for f in files:
                if f.endswith(HEADER_EXT):
                    with open(os.path.join(d, f), encoding='utf-8', errors='replace') as text:
                        for m in re.finditer(r'^\s*#\s*define\s+([A-Za-z_]\w*)(\(?)(.*)$', text.read(), re.M):
                            if m.group(2):
                                self.function_macros.add(m.group(1))
                            else:
                                u = re.match(r'\s*using\s+namespace\s+([\w:]+)\s*;?\s*$', m.group(3))
                                if u:
                                    self.directive_macros[m.group(1)] = u.group(1).lstrip(':')

    def inside(self, path):
        return (path + os.sep).startswith(self.root + os.sep)

    def scan(self, path):
        if path not in self.scans:
            with open(path, encoding='utf-8', errors='replace') as text:
                self.scans[path] = FileScan(path, text.read(), self.function_macros,
                                            self.directive_macros)
        return self.scans[path]

    def rel(self, path):
        return os.path.relpath(path, self.root) if self.inside(path) else path

    def includes_and_macros(self, path):
        """The includes (as (spelling, quote)), the macros a file defines and those it undefines."""
        if self.inside(path):
            scan = self.scan(path)
            return ([(d.name, d.text) for d in scan.directives if d.kind == 'include'],
                    {d.name for d in scan.directives if d.kind == 'define'},
                    {d.name for d in scan.directives if d.kind == 'undef'})
        if path not in self.outside:
            try:
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
            except OSError:
                text = ''
            includes, macros, undone = [], set(), set()
            for kind, arg in SYSTEM_DIRECTIVE.findall(text):
                if kind.startswith('include') and arg[0] in '<"':
                    includes.append((arg[1:-1], arg[0] if kind == 'include' else 'next'))
                elif kind == 'define' and arg not in KEYWORDS:
                    macros.add(arg)
                elif kind == 'undef':
                    undone.add(arg)
            self.outside[path] = (includes, macros, undone)
        return self.outside[path]

    def resolve(self, include, quote, current_dir, include_dirs):
        """The file an include names; `next` (#include_next): the next one along the search path
        after the including file itself."""
        key = (include, current_dir if quote != '<' else None, tuple(include_dirs), quote == 'next')
        if key not in self.resolved:
            self.resolved[key] = None
            dirs = ([current_dir] if quote == '"' else []) + include_dirs + self.system_dirs
            for d in dirs:
                p = os.path.normpath(os.path.join(d, include))
                if os.path.isfile(p) and not (quote == 'next' and os.path.dirname(p) == current_dir):
                    self.resolved[key] = p
                    break
        return self.resolved[key]

    def children(self, path, include_dirs):
        key = (path, tuple(include_dirs))
        if key not in self.child_lists:
            found = (self.resolve(spelling, quote, os.path.dirname(path), include_dirs)
                     for spelling, quote in self.includes_and_macros(path)[0])
            self.child_lists[key] = [f for f in found if f]
        return self.child_lists[key]

    def closure(self, path, include_dirs):
        """Every file an include chain from path reaches (every branch of every #if taken)."""
        key = (path, tuple(include_dirs))
        if key in self.closures:
            return self.closures[key]
        seen, todo = set(), [path]
        while todo:
            f = todo.pop()
            if f in seen:
                continue
            seen.add(f)
            todo.extend(self.children(f, include_dirs))
        seen.discard(path)
        self.closures[key] = seen
        return seen


class Source:
    """One source of a target, with what the headers it reaches bring."""

    def __init__(self, project, path, include_dirs):
        self.path = path
        self.project = project
        self.include_dirs = include_dirs
        self.scan = project.scan(path)
        self.reached = project.closure(path, include_dirs)
        self.headers = sorted(f for f in self.reached if project.inside(f))
        self.header_set = set(self.headers)
        # The macros of the project's headers. (Library headers define theirs under #if branches
        # this scan cannot follow, so it leaves them out.)
        self.macros, undone = set(), set()
        for f in self.headers:
            _, defined, undefined = project.includes_and_macros(f)
            self.macros |= defined
            undone |= undefined
        self.macros -= undone

    def after_define(self, define):
        """The files the source's includes after a #define reach."""
        out = set()
        for d in self.scan.directives:
            if d.kind == 'include' and d.line > define.line:
                target = self.project.resolve(d.name, d.text, os.path.dirname(self.path), self.include_dirs)
                if target:
                    out.add(target)
                    out |= self.project.closure(target, self.include_dirs)
        return out


def kind_text(decl):
    where = 'in an unnamed namespace' if '' in decl.path else \
        ('in namespace ' + '::'.join(decl.path) if decl.path else 'at namespace scope')
    return f'{"file-local " if decl.local and "" not in decl.path else ""}{decl.kind} {where}'


def meet(a, a_scan, b, b_scan):
    """Whether one name declared in namespace a (by a_scan's file) and in namespace b (by b_scan's)
    meet in a unit: the same namespace (an unnamed one counts as the one around it), or one holds
    the other and the file of the outer one has code in the inner one, where the inner name hides
    the outer."""
    a = tuple(p for p in a if p)
    b = tuple(p for p in b if p)
    if a == b:
        return True
    if len(a) > len(b):
        a, b, a_scan, b_scan = b, a, b_scan, a_scan
    if b[:len(a)] != a:
        return False
    return any(tuple(ns.split('::'))[:len(b)] == b for ns in a_scan.opened)


TYPE_KINDS = ('class', 'struct', 'union', 'enum', 'alias')
SCOPE_KINDS = set(TYPE_KINDS) | {'namespace', 'namespace alias', 'using-declaration'}


def overloads_apart(da, types_a, db, types_b):
    """Two functions of one name that each take a type only its own file knows (a test's PrintTo for
    its own case record): no argument suits both, so neither can be chosen for the other's call."""
    return da.kind == db.kind == 'function' and bool(da.params & types_a) and \
        bool(db.params & types_b) and not (da.params & types_b) and not (db.params & types_a)


def check_target(project, sources, all_header_names, ns_members, ns_directives):
    """Findings, each (name, first file:line, second file:line, why)."""
    found = []
    rel = project.rel

    # What each source brings: its own names (less definitions of what a header declares).
    brought, own_types = {}, {}
    for s in sources:
        own = []
        for d in s.scan.decls:
            ns = tuple(p for p in d.path if p)
            if not d.local and '' not in d.path and (ns, d.name) in all_header_names:
                continue  # the definition of something a header declares for everyone
            own.append(d)
        brought[s.path] = own
        own_types[s.path] = {d.name for d in own if d.kind in TYPE_KINDS}

    # 1. The same name brought by two sources.
    by_name = defaultdict(list)
    for s in sources:
        for d in brought[s.path]:
            by_name[d.name].append((s, d))
    for name, entries in sorted(by_name.items()):
        for x in range(len(entries)):
            for y in range(x + 1, len(entries)):
                (sa, da), (sb, db) = entries[x], entries[y]
                if sa.path == sb.path or not meet(da.path, sa.scan, db.path, sb.scan):
                    continue
                if da.target is not None and da.target == db.target and da.kind == db.kind:
                    continue  # the same alias, using-declaration or namespace twice: allowed
                if overloads_apart(da, own_types[sa.path], db, own_types[sb.path]):
                    continue
                found.append((name, f'{rel(sa.path)}:{da.line}', f'{rel(sb.path)}:{db.line}',
                              f'{kind_text(da)}; {kind_text(db)}'))

    # 2. A name a source brings that a header of another source declares, where the first source
    # does not reach that header itself.
    header_owner = {}
    for s in sources:
        for h in s.headers:
            header_owner.setdefault(h, s)
    for s in sources:
        for d in brought[s.path]:
            for h, other in header_owner.items():
                if other.path == s.path or h in s.header_set:
                    continue
                header = project.scan(h)
                for ns, names in header.namespaces.items():
                    if d.name in names and meet(ns, header, d.path, s.scan):
                        found.append((d.name, f'{rel(s.path)}:{d.line}', rel(other.path),
                                      f'{kind_text(d)}; declared by {rel(h)}, which the second '
                                      'includes'))

    # 3. Macros.
    for s in sources:
        defined = {}
        for d in s.scan.directives:
            if d.kind == 'define':
                defined[d.name] = d
            elif d.kind == 'undef':
                defined.pop(d.name, None)
        # A macro left defined reaches every source after it in the unit.
        for name, d in defined.items():
            for other in sources:
                if other.path != s.path and (name in other.scan.words or name in other.macros):
                    found.append((name, f'{rel(s.path)}:{d.line}', rel(other.path),
                                  'a macro the first leaves defined; the second, or a header it '
                                  'includes, reads that word'))
        # A macro set before an include changes that header only if no source before it in the unit
        # included it already (and, left defined, changes it for the sources after it).
        for d in s.scan.directives:
            if d.kind != 'define':
                continue
            readers = set()
            for f in s.after_define(d):
                try:
                    with open(f, encoding='utf-8', errors='replace') as text:
                        if re.search(r'\b' + re.escape(d.name) + r'\b', text.read()):
                            readers.add(f)
                except OSError:
                    pass
            for other in sources:
                if other.path == s.path:
                    continue
                shared = sorted(readers & other.reached)
                if shared:
                    found.append((d.name, f'{rel(s.path)}:{d.line}', rel(other.path),
                                  f'set before including what reads it ({rel(shared[0])}), which '
                                  'the second includes too: whichever comes first in a unit decides'))
    # Macros of the project's headers one source reaches and another does not, where the other reads
    # that word.
    every_macro = set().union(*(s.macros for s in sources)) if sources else set()
    for other in sources:
        for name in sorted((other.scan.words & every_macro) - other.macros):
            for s in sources:
                if name in s.macros:
                    found.append((name, rel(s.path), rel(other.path),
                                  'a macro of a header only the first includes; the second reads '
                                  'that word'))

    # 4. Using-directives: a namespace one source makes visible at namespace scope.
    def closure(names):
        out, todo = set(), list(names)
        while todo:
            ns = todo.pop()
            if ns in out:
                continue
            out.add(ns)
            todo.extend(ns_directives.get(ns, ()))
        return out

    def directives_of(s):
        found = [(ns, f'{rel(s.path)}:{line}') for ns, line, path in s.scan.using]
        for h in s.headers:
            found += [(ns, f'{rel(h)}:{line}') for ns, line, path in project.scan(h).using
                      if all(p == '' for p in path)]
        return found

    in_effect = {s.path: closure([ns for ns, _ in directives_of(s)] + list(s.scan.sees))
                 for s in sources}
    # A name a source declares inside a namespace of its own is found there first, by that
    # namespace's code, before anything a directive adds at file scope.
    own_inside = {s.path: {d.name for d in brought[s.path] if any(d.path)} for s in sources}
    for s in sources:
        for ns, where in directives_of(s):
            for other in sources:
                if other.path == s.path:
                    continue
                for reached in sorted(closure([ns]) - in_effect[other.path]):
                    members = ns_members.get(tuple(reached.split('::')))
                    if members is None:
                        hits = ['*']
                    else:
                        hits = sorted(n for n in members if n not in own_inside[other.path] and (
                            n in other.scan.free_words or (
                                n in other.scan.free_scopes and members[n] & SCOPE_KINDS)))
                    for name in hits:
                        found.append((name, where if where.startswith(rel(s.path)) else
                                      f'{rel(s.path)} (through {where})', rel(other.path),
                                      f'`using namespace {ns}` in the first brings '
                                      f'{reached}::{"" if name == "*" else name} into the second\'s '
                                      'lookup'))
    return found


def read_units(path):
    targets = {}
    current = None
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip('\n').partition(' ')
            if key == 'target':
                current = targets.setdefault(value, {'sources': [], 'include': []})
            elif key == 'source' and current is not None:
                current['sources'].append(value)
            elif key == 'include' and current is not None and value:
                current['include'].append(value)
    return targets


def main():
    if len(sys.argv) < 2:
        print('usage: check-units.py <build>/unit-sources.txt [repo-root]', file=sys.stderr)
        return 2
    root = os.path.realpath(sys.argv[2] if len(sys.argv) > 2 else
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    project = Project(root)
    targets = read_units(sys.argv[1])
    prepared = {}
    all_headers = set()
    for name, t in targets.items():
        include_dirs = []
        for d in t['include']:
            d = os.path.realpath(d)
            if d not in include_dirs:
                include_dirs.append(d)
        srcs = [Source(project, os.path.realpath(p), include_dirs) for p in t['sources']
                if p.endswith(('.cpp', '.cc', '.cxx'))]
        prepared[name] = srcs
        for s in srcs:
            all_headers.update(s.headers)
    all_header_names = set()
    for h in all_headers:
        for ns, names in project.scan(h).namespaces.items():
            all_header_names.update((ns, n) for n in names)
    # What each namespace holds, and which namespaces a directive inside it brings along.
    ns_members = defaultdict(lambda: defaultdict(set))   # namespace -> name -> kinds
    ns_directives = defaultdict(set)
    for scan in list(project.scans.values()):
        for ns, names in scan.namespaces.items():
            for name in names:
                ns_members[ns][name] |= scan.kinds[(ns, name)]
        for used, _, path in scan.using:
            key = '::'.join(p for p in path if p)
            if key:
                ns_directives[key].add(used)
    failed = 0
    for target, srcs in sorted(prepared.items()):
        # A name several sources each bring is one line naming them all; any other finding is one
        # line for each pair, the file that brings the name first.
        grouped = defaultdict(list)
        lines = []
        for name, first, second, why in check_target(project, srcs, all_header_names, ns_members,
                                                     ns_directives):
            if why.count(';') == 1 and 'declared by' not in why:
                grouped[name].append((first, second, why))
            else:
                lines.append(f'{target}: {first} and {second}: `{name}` ({why})')
        for name, pairs in sorted(grouped.items()):
            files = []
            for first, second, why in pairs:
                for f in (first, second):
                    if f not in files:
                        files.append(f)
            kinds = sorted({k for _, _, why in pairs for k in why.split('; ')})
            lines.append(f'{target}: {", ".join(files[:-1])} and {files[-1]}: `{name}` ({"; ".join(kinds)})')
        for line in sorted(set(lines)):
            failed += 1
            print(line)
    if failed:
        print(f'check-units: {failed} place(s) where two sources of one target bring one name into a unit; give '
              'each its own name, or move one shared helper to the header it belongs to',
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
