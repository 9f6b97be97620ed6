// Writes dialect_cases.tsv: regex cases whose expected results come from node's JavaScript engine.
// Run from this folder with `node gen_dialect_cases.js`; the tests read the table, not node.
'use strict';
const fs = require('fs');

// [name, op, flags, pattern, input, replacement]. op: test | first | replace1 | error (then the
// last field is the engine number the pattern must give). A first case is written as replace1
// with a replacement that marks the first match and its groups, "[$&|$1|$2]".
const cases = [
  // A search anywhere, and case.
  ['SearchAnywhere', 'test', 'i', 'a.c', 'xABCy'],
  ['CaseMatters', 'test', '', 'ABC', 'abc'],
  ['IgnoreCase', 'test', 'i', 'ABC', 'abc'],
  // Anchors and line ends.
  ['DollarOnlyAtVeryEnd', 'test', '', 'a$', 'a\n'],
  ['DollarMultilineBeforeLf', 'test', 'm', 'a$', 'a\nb'],
  ['CaretNeedsMultiline', 'test', '', '^b', 'a\nb'],
  ['CaretMultilineAfterCr', 'test', 'm', '^b', 'a\rb'],
  ['DollarMultilineBeforeLineSeparator', 'test', 'm', 'a$', 'a\u2028b'],
  ['CaretMultilineBetweenCrAndLf', 'first', 'm', '^(?!a)', 'a\r\nb'],
  ['CaretMultilineAfterParagraphSeparator', 'first', 'm', '^$', 'a\u2029'],
  ['DollarMultilineBetweenCrAndLf', 'first', 'm', '(?<=\r)$', 'a\r\nb'],
  ['DotStopsAtLf', 'test', '', 'a.b', 'a\nb'],
  ['DotStopsAtCr', 'test', '', 'a.b', 'a\rb'],
  ['DotStopsAtParagraphSeparator', 'test', '', 'a.b', 'a\u2029b'],
  ['DotTakesNextLine', 'test', '', 'a.b', 'a\u0085b'],
  ['DotTakesVerticalTab', 'test', '', 'a.b', 'a\u000bb'],
  // Escapes.
  ['UnicodeEscape', 'test', '', '\\u0041', 'A'],
  ['HexEscape', 'test', '', '\\x41\\x2a', 'A*'],
  ['ShortHexIsLetter', 'test', '', '\\x4', 'x4'],
  ['ShortUnicodeIsLetter', 'test', '', '\\u004', 'u004'],
  ['UnicodeEscapeIgnoreCase', 'test', 'i', '\\u00e9', '\u00c9'],
  ['EscapesInRange', 'first', '', '[\\u0041-\\x43]+', 'xABCD'],
  ['OctalEscape', 'test', '', '\\101', 'A'],
  ['EightIsLiteral', 'test', '', '\\8', '8'],
  ['MissingGroupIsOctal', 'test', '', '(a)\\2', 'a\u0002'],
  ['NulEscape', 'test', '', 'a\\0', 'a\u0000'],
  ['ControlLetter', 'test', '', '\\cJ', '\n'],
  ['ControlWithoutLetterIsBackslash', 'test', '', '\\c1', '\\c1'],
  ['ControlDigitInClass', 'test', '', '[\\c1]', '\u0011'],
  ['VerticalTabEscape', 'test', '', '\\v', '\u000b'],
  ['FormFeedIsNotLineEnd', 'test', '', '\\v', '\n'],
  ['IdentityEscapes', 'test', '', '\\A\\z\\Q\\e\\p{L}', 'AzQep{L}'],
  ['KWithoutNamedGroupsIsLetter', 'test', '', '\\k<a>', 'k<a>'],
  // Classes.
  ['EmptyClassNeverMatches', 'test', '', 'a[]b', 'ab'],
  ['NegatedEmptyClassTakesAll', 'test', '', 'a[^]b', 'a\nb'],
  ['NegatedEmptyClassRuns', 'first', '', '[^]*', 'a\r\nb'],
  ['BracketFirstClosesClass', 'test', '', '[]a]', ']'],
  ['PosixClassIsPlainText', 'test', '', '[[:alpha:]]', 'p]'],
  ['PosixClassTakesNoLetter', 'test', '', '[[:alpha:]]', 'b'],
  ['ShorthandAtRangeEndIsUnion', 'first', '', '[\\d-z]+', 'a5-zb'],
  ['ShorthandAtRangeStartIsUnion', 'first', '', '[a-\\d]+', 'b-a7'],
  ['BackspaceInClass', 'test', '', '[\\b]', '\b'],
  ['OptionalEmptyClass', 'first', '', '[]?a', 'ba'],
  ['ShorthandInClassNoKelvin', 'test', 'i', '[\\w-]', '\u212a'],
  ['NonWordInClassNoLetter', 'test', 'i', '[\\W]', 'k'],
  ['NegatedClassWithShorthand', 'first', 'i', '[^\\dA]+', 'a1bA2c'],
  ['DigitsAreAscii', 'first', '', '\\d+', '\u0663' + '12'],
  ['WordIsAscii', 'first', '', '\\w+', '\u00e9ab'],
  ['WordIsAsciiIgnoreCase', 'test', 'i', '\\W', 'k'],
  ['WordNoKelvin', 'test', 'i', '\\w', '\u212a'],
  ['SpaceIsUnicode', 'test', '', '\\s', '\u00a0'],
  ['SpaceTakesByteOrderMark', 'test', '', '\\s', '\ufeff'],
  ['SpaceSkipsNextLine', 'test', '', '\\s', '\u0085'],
  ['NonSpaceInClass', 'first', '', '[\\S]+', ' b\u3000c'],
  ['BoundaryIsAscii', 'test', '', '\\bfoo\\b', '\u00e9foo\u00e9'],
  ['NonBoundary', 'first', '', '\\B.', 'ab c'],
  // Back-references.
  ['UnsetGroupMatchesEmpty', 'first', '', '(a)?b\\1', 'b'],
  ['ForwardReferenceMatchesEmpty', 'first', '', '\\1(a)', 'aa'],
  ['OtherBranchReference', 'first', '', '(a)|b\\1', 'b'],
  ['BackReference', 'test', '', '(a+)-\\1', 'aa-aa'],
  ['BackReferenceIgnoreCase', 'test', 'i', '(\u00e9)\\1', '\u00e9\u00c9'],
  ['SelfReferenceMatchesEmpty', 'first', '', '(a|\\1)', 'x'],
  ['SelfReferenceByName', 'first', '', '(?<n>b\\k<n>)', 'b'],
  ['TwoDigitReference', 'first', '', '(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10', 'abcdefghijj'],
  ['NamedGroupReference', 'first', '', '(?<q>["\'])x\\k<q>', 'a"x"'],
  // Case folding beyond ASCII.
  ['FoldLatin', 'test', 'i', 'stra\u00dfe', 'STRA\u00dfE'],
  ['FoldCyrillic', 'test', 'i', '\u0436\u0443\u043a', '\u0416\u0423\u041a'],
  ['FoldFinalSigma', 'test', 'i', '\u03a3\u0391\u03a3', '\u03c3\u03b1\u03c2'],
  ['FoldRange', 'first', 'i', '[\u00e0-\u00fe]+', 'x\u00c0\u00c9\u00ce'],
  ['NoFoldWithoutIgnoreCase', 'test', '', '\u00e9', '\u00c9'],
  // Quantifiers, groups, assertions.
  ['BracedQuantifier', 'first', '', 'a{2}', 'aaa'],
  ['LazyQuantifier', 'first', '', 'x{2,3}?', 'xxxx'],
  ['BraceWithoutNumberIsLiteral', 'test', '', 'a{,2}', 'a{,2}'],
  ['OpenBraceIsLiteral', 'test', '', 'a{', 'a{'],
  ['LookaheadCanRepeat', 'test', '', '(?=a)*b', 'b'],
  ['Lookbehind', 'first', '', '(?<=\\$)\\d+', 'a$42'],
  ['NegativeLookahead', 'first', '', 'a(?!b)', 'abac'],
  ['Alternation', 'first', '', 'cat|dog', 'hotdog catalog'],
  // Positions in UTF-16 units.
  ['PositionsAfterAstral', 'first', '', 'b', '\u65e5\u672c\ud83d\ude00b'],
  ['DotTakesOneUnit', 'test', '', '^..$', '\ud83d\ude00'],
  ['PositionsIgnoreCase', 'first', 'i', '\u00e9', 'x\u00c9t\u00e9'],
  ['GroupsAfterNonAscii', 'first', '', '(\u00e9)|(b)', 'x\u00fcb'],
  ['FirstOnly', 'first', '', '\\d', 'a1b2'],
  // Replacement texts.
  ['ReplaceFirstOnly', 'replace1', '', 'a', 'aaa', 'b'],
  ['ReplaceFileUrl', 'replace1', '', '^file:/*', 'file:///C:/docs/a.rtf', ''],
  ['ReplaceFileUrlCaseMatters', 'replace1', '', '^file:/*', 'FILE:///C:/a.rtf', ''],
  ['ReplaceGroups', 'replace1', '', '(\\w+) (\\w+)', 'john smith', '$2, $1'],
  ['ReplaceSpecials', 'replace1', '', 'b', 'abc', '[$&|$`|$\'|$$]'],
  ['ReplaceUnsetGroup', 'replace1', '', '(a)|(b)', 'ab', '<$1|$2>'],
  ['ReplaceLiteralDollars', 'replace1', '', '(a)', 'a', '$0 $3 $x $'],
  ['ReplaceTwoDigitsFallBack', 'replace1', '', '(a)', 'a', '$10|$01|$00'],
  ['ReplaceTwoDigits', 'replace1', '', '(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)', 'abcdefghijk', '$11$10$1'],
  ['ReplaceNamed', 'replace1', '', '(?<y>\\d{4})-(?<m>\\d\\d)', '2020-12', '$<m>/$<y>$<none>'],
  ['ReplaceNamedUnterminated', 'replace1', '', '(?<y>a)', 'a', '$<y'],
  ['ReplaceNameWithoutNamedGroups', 'replace1', '', '(a)', 'a', '$<a>'],
  ['ReplaceEmptyMatch', 'replace1', '', '', 'ab', '-'],
  ['ReplaceNonAscii', 'replace1', 'i', '\u00c9', 'caf \ud83d\ude00 \u00e9t\u00e9', '[$`]'],
  ['ReplaceNoMatch', 'replace1', '', 'z', 'abc', 'y'],
  // The matcher's patterns (file masks turned into patterns) against full paths.
  ['MaskAnyRtf', 'test', 'i', '.*\\.rtf$', 'C:\\Docs\\Letter.RTF'],
  ['MaskAnchoredAtEnd', 'test', 'i', '.*\\.rtf$', 'C:\\Docs\\Letter.rtf.bak'],
  ['MaskStartIsFree', 'test', 'i', 'a.*\\.rtf$', 'C:\\data\\report.rtf'],
  ['MaskQuestionZero', 'test', 'i', 'doc.?\\.rtf$', 'C:\\in\\doc.rtf'],
  ['MaskQuestionOne', 'test', 'i', 'doc.?\\.rtf$', 'C:\\in\\docs.rtf'],
  ['MaskQuestionNotTwo', 'test', 'i', 'doc.?\\.rtf$', 'C:\\in\\docs1.rtf'],
  ['MaskDotStar', 'test', 'i', '.*\\..*$', 'C:\\in.d\\noext'],
  ['MaskDotStarNeedsDot', 'test', 'i', '.*\\..*$', 'C:\\in\\noext'],
  ['MaskEmpty', 'test', 'i', '$', 'C:\\any'],
  ['MaskMetacharacters', 'test', 'i', 'a\\+b\\(1\\)\\[2\\]\\{3\\}\\^\\$\\.rtf$', '/x/a+b(1)[2]{3}^$.RTF'],
  ['MaskBarSplits', 'test', 'i', 'x|y\\.rtf$', '/docs/x.doc'],
  ['ExtraPatternFolder', 'test', 'i', '\\\\2020', 'C:\\in\\2020\\a.rtf'],
  ['ExtraPatternOtherFolder', 'test', 'i', '\\\\2020', 'C:\\in\\2019\\a.rtf'],
  // Patterns the dialect rejects, with the engine number each gives.
  ['ErrorOpenParen', 'error', '', '(', '', '5020'],
  ['ErrorNestedOpenParen', 'error', '', '((a)', '', '5020'],
  ['ErrorCloseParen', 'error', '', 'a)', '', '5017'],
  ['ErrorOpenBracket', 'error', '', '[a', '', '5019'],
  ['ErrorOpenBracketAfterEscape', 'error', '', '[\\]', '', '5019'],
  ['ErrorRangeOrder', 'error', '', '[z-a]', '', '5021'],
  ['ErrorRangeOrderEscapes', 'error', '', '[\\x42-\\x41]', '', '5021'],
  ['ErrorNothingToRepeat', 'error', '', '*a', '', '5018'],
  ['ErrorRepeatAfterBar', 'error', '', 'a|?', '', '5018'],
  ['ErrorRepeatCaret', 'error', '', '^*', '', '5018'],
  ['ErrorRepeatBoundary', 'error', '', '\\b+', '', '5018'],
  ['ErrorRepeatLookbehind', 'error', '', '(?<=a)+', '', '5018'],
  ['ErrorDoubleQuantifier', 'error', '', 'a**', '', '5018'],
  ['ErrorPossessive', 'error', '', 'a*+', '', '5018'],
  ['ErrorBracedNothing', 'error', '', '{2}', '', '5018'],
  ['ErrorBracedOrder', 'error', '', 'a{2,1}', '', '5018'],
  ['ErrorVerb', 'error', '', '(*UTF)a', '', '5018'],
  ['ErrorInlineFlags', 'error', '', '(?i)a', '', '5017'],
  ['ErrorAtomicGroup', 'error', '', '(?>a)', '', '5017'],
  ['ErrorTrailingBackslash', 'error', '', 'a\\', '', '5017'],
  ['ErrorDuplicateName', 'error', '', '(?<n>a)(?<n>b)', '', '5017'],
  ['ErrorUnknownName', 'error', '', '(?<n>a)\\k<m>', '', '5017'],
];

// The groups a pattern has, from a match of the pattern or nothing at all.
const groupCount = (pattern, flags) => new RegExp(`${pattern}|`, flags).exec('').length - 1;

// "first" becomes replace1 with a replacement that shows the match and each group.
function expand([name, op, flags, pattern, input, replacement]) {
  if (op !== 'first') return [name, op, flags, pattern, input, replacement];
  const groups = Array.from({ length: groupCount(pattern, flags) }, (_, i) => `|$${i + 1}`);
  return [name, 'replace1', flags, pattern, input, `[$&${groups.join('')}]`];
}

function expected([name, op, flags, pattern, input, replacement]) {
  if (op === 'error') {
    try {
      new RegExp(pattern, flags);
    } catch (e) {
      if (e instanceof SyntaxError) return replacement;
    }
    throw new Error(`${name}: node accepts ${pattern}`);
  }
  const re = new RegExp(pattern, flags);
  switch (op) {
    case 'test': return re.test(input) ? 'true' : 'false';
    case 'replace1': return input.replace(re, replacement);
  }
  throw new Error(`${name}: unknown op ${op}`);
}

// Tabs, line ends, other controls and '%' are written as %XX so each case stays on one line.
const field = (s) => Buffer.from(s ?? '', 'utf8').toString('latin1')
  .replace(/[\x00-\x1f%]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0'));
const toUtf8Line = (fields) => Buffer.from(fields.map(field).join('\t'), 'latin1');

const header = Buffer.from('# name\top\tflags\tpattern\tinput\treplacement\texpected ' +
  '(written by gen_dialect_cases.js from node ' + process.version + ')\n');
const rows = cases.map(expand).map((c) => {
  const [name, op, flags, pattern, input, replacement] = c;
  const exp = expected(c);
  return Buffer.concat([toUtf8Line([name, op, flags, pattern, input,
    op === 'error' ? '' : replacement, exp]), Buffer.from('\n')]);
});
fs.writeFileSync(__dirname + '/dialect_cases.tsv', Buffer.concat([header, ...rows]));
console.log(`${cases.length} cases written`);
