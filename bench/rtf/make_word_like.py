#!/usr/bin/env python3
"""Writes a Word-like RTF document of about SIZE_MB megabytes to OUT.

usage: make_word_like.py SIZE_MB OUT

What Word 2016 writes for ordinary office text: revision-save ids and associated fonts on every
run, paragraph properties on every paragraph, list paragraphs with their labels, table rows,
fields with results, and now and then a small picture. The same pages repeat; the document is
meant for timing the reader, not for its words.
"""
import sys

HEADER = (r"{\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff31507\deff0\stshfdbch31505"
          r"\stshfloch31506\stshfhich31506\stshfbi31507\deflang1033\deflangfe1033\themelang1033"
          r"{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}"
          r"{\f3\fbidi \froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}"
          r"{\f10\fbidi \fnil\fcharset2\fprq2{\*\panose 05000000000000000000}Wingdings;}"
          r"{\f37\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}"
          r"{\flomajor\f31500\fbidi \froman\fcharset0\fprq2 Times New Roman;}"
          r"{\fdbmajor\f31501\fbidi \froman\fcharset0\fprq2 Times New Roman;}"
          r"{\fhimajor\f31502\fbidi \fswiss\fcharset0\fprq2 Calibri Light;}"
          r"{\fbimajor\f31503\fbidi \froman\fcharset0\fprq2 Times New Roman;}"
          r"{\flominor\f31504\fbidi \froman\fcharset0\fprq2 Times New Roman;}"
          r"{\fdbminor\f31505\fbidi \froman\fcharset0\fprq2 Times New Roman;}"
          r"{\fhiminor\f31506\fbidi \fswiss\fcharset0\fprq2 Calibri;}"
          r"{\fbiminor\f31507\fbidi \froman\fcharset0\fprq2 Times New Roman;}}"
          r"{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;}"
          r"{\*\defchp \f31506\fs22 }{\*\defpap \ql \li0\ri0\sa160\sl259\slmult1"
          r"\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 }"
          r"{\stylesheet{\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum"
          r"\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af31507\afs22\alang1025 \ltrch\fcs0 "
          r"\f31506\fs22\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 \snext0 \sqformat "
          r"\spriority0 Normal;}{\s34\ql \li720\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault"
          r"\aspalpha\aspnum\faauto\adjustright\rin0\lin720\itap0\contextualspace \rtlch\fcs1 "
          r"\af31507\afs22\alang1025 \ltrch\fcs0 \f31506\fs22\lang1033\langfe1033\cgrid\langnp1033"
          r"\langfenp1033 \sbasedon0 \snext34 \sqformat \spriority34 \styrsid1 List Paragraph;}}"
          r"{\*\listtable{\list\listtemplateid-1\listhybrid{\listlevel\levelnfc23\levelnfcn23"
          r"\leveljc0\leveljcn0\levelfollow0\levelstartat1\levelspace0\levelindent0{\leveltext"
          r"\leveltemplateid67698689\'01\u-3913 ?;}{\levelnumbers;}\f3\fbias0 \fi-360\li720\lin720 }"
          r"{\listname ;}\listid1}{\list\listtemplateid-2\listhybrid{\listlevel\levelnfc0\levelnfcn0"
          r"\leveljc0\leveljcn0\levelfollow0\levelstartat1\levelspace0\levelindent0{\leveltext"
          r"\leveltemplateid67698703\'02\'00.;}{\levelnumbers\'01;}\rtlch\fcs1 \af0 \ltrch\fcs0 "
          r"\fi-360\li720\lin720 }{\listname ;}\listid2}}{\*\listoverridetable{\listoverride"
          r"\listid1\listoverridecount0\ls1}{\listoverride\listid2\listoverridecount0\ls2}}"
          r"{\*\rsidtbl \rsid1\rsid2\rsid3}{\*\generator Microsoft Word 16.0;}"
          r"{\info{\title Report}{\author A}{\operator A}{\creatim\yr2024\mo1\dy1\hr1\min1}}"
          r"\paperw12240\paperh15840\margl1440\margr1440\margt1440\margb1440\gutter0\ltrsect"
          "\n")

RUN = r"\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid2\charrsid3 "
PARA = (r"\pard\plain \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha"
        r"\aspnum\faauto\adjustright\rin0\lin0\itap0\pararsid1 \rtlch\fcs1 \af31507\afs22"
        r"\alang1025 \ltrch\fcs0 \f31506\fs22\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 ")
TEXT = ("The quarterly figures show a steady rise in orders from the northern region, while "
        "costs stayed within the budget agreed in January. ")


def page():
    out = []
    for i in range(6):
        out.append(PARA + "{" + RUN + TEXT + "}{" + RUN.replace(r"\fcs0 ", r"\fcs0 \b ") +
                   "Revenue" + "}{" + RUN + " grew by 4.2% to \\'80 1.3 million, "
                   "\\ldblquote ahead of plan\\rdblquote .}{" + RUN + TEXT + "}\\par\n")
    for label, ls in ((r"{\rtlch\fcs1 \af0 \ltrch\fcs0 \f3\insrsid2 \loch\af3\dbch\af0"
                       r"\hich\f3 \'b7\tab}", 1),
                      (r"{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid2 \hich\af31506\dbch\af31505"
                       r"\loch\f31506 1.\tab}", 2)):
        for _ in range(3):
            out.append(r"\pard\plain \ltrpar\s34\ql \fi-360\li720\ri0\sa160\sl259\slmult1"
                       r"\widctlpar\wrapdefault\aspalpha\aspnum\faauto\ls%d\adjustright\rin0"
                       r"\lin720\itap0\pararsid1\contextualspace \rtlch\fcs1 \af31507\afs22"
                       r"\alang1025 \ltrch\fcs0 \f31506\fs22\lang1033\langfe1033\cgrid"
                       r"\langnp1033\langfenp1033 {\listtext\pard\plain\ltrpar \s34 %s}{%s"
                       r"Follow up with the regional office.}\par" "\n" % (ls, label, RUN))
    for r in range(4):
        out.append(r"\trowd \irow%d\irowband%d\ltrrow\ts11\trgaph108\trleft-108\trbrdrt\brdrs"
                   r"\brdrw10 \trbrdrl\brdrs\brdrw10 \trftsWidth1\trftsWidthB3\trpaddl108"
                   r"\trpaddr108\trpaddfl3\trpaddfr3\tblrsid1\tbllkhdrrows\tbllklastrow"
                   r"\tbllkhdrcols\tbllklastcol\tblind0\tblindtype3 \clvertalt\clbrdrt\brdrs"
                   r"\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4675\clshdrawnil \cellx4567"
                   r"\clvertalt\clbrdrt\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4675"
                   r"\clshdrawnil \cellx9242\pard\plain \ltrpar\ql \li0\ri0\widctlpar\intbl"
                   r"\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\pararsid1 "
                   r"\rtlch\fcs1 \af31507\afs22\alang1025 \ltrch\fcs0 \f31506\fs22\lang1033"
                   r"\langfe1033\cgrid\langnp1033\langfenp1033 {%sItem %d}\cell {%s17.50}\cell "
                   r"\pard\plain \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\intbl"
                   r"\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0 \rtlch\fcs1 "
                   r"\af31507\afs22\alang1025 \ltrch\fcs0 \f31506\fs22\lang1033\langfe1033"
                   r"\cgrid\langnp1033\langfenp1033 {%s\trowd \irow%d\ltrrow\cellx4567"
                   r"\cellx9242\row }" "\n" % (r, r, RUN, r, RUN, RUN, r))
    out.append(PARA + "{" + RUN + "See }{\\field{\\*\\fldinst {" + RUN + " HYPERLINK "
               "\"https://example.org/report\" }}{\\fldrslt {" + RUN + "the full report}}}"
               "{" + RUN + " and page }{\\field{\\*\\fldinst {" + RUN + " PAGE }}{\\fldrslt {" +
               RUN + "3}}}{" + RUN + ".}\\par\n")
    out.append(PARA + "{" + RUN + "Figure 1: }{\\*\\shppict{\\pict{\\*\\picprop}\\picscalex100"
               "\\picscaley100\\picw100\\pich100\\pngblip\n" + ("89504e470d0a1a0a" * 8 + "\n") * 16 +
               "}}{\\nonshppict{\\pict\\wmetafile8\\picw100\\pich100 " + "0100090000" * 40 +
               "}}\\par\n")
    return "".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    size = int(float(sys.argv[1]) * 1024 * 1024)
    block = page().encode("ascii")
    with open(sys.argv[2], "wb") as f:
        f.write(HEADER.encode("ascii"))
        written = len(HEADER)
        while written < size:
            f.write(block)
            written += len(block)
        f.write(b"}")


if __name__ == "__main__":
    main()
