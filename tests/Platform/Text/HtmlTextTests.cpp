#include "Platform/Text/HtmlText.h"

#include <gtest/gtest.h>

using tundo::platform::plainTextOfHtml;

TEST(HtmlText, ReadsTheTextAsAnHtmlParserDoes) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"<div>Tea &amp; cake</div>", "Tea & cake"},
        // Character references, named and numeric, decoded once.
        {"<div>&amp;amp; &lt;&gt; &#x27;&#39; &eacute;&mdash;&#8364;</div>", "&amp; <> '' \u00e9\u2014\u20ac"},
        {"<div>a&nbsp;b&#160;c</div>", "a b c"},
        {"<div>one<br>two<BR/>three<br />four</div>", "one\ntwo\nthree\nfour"},
        {"<p>First</p><P>Second</P>", "First\nSecond\n"},
        // Text outside any element is a paragraph of its own.
        {"1 < 2 > 0", "1 < 2 > 0\n"},
        // No text of their own: comments, scripts and style sheets.
        {"<div><!-- hidden -->a<script>if (a < b) x();</script>b<style>p { color: red }</style>c</div>", "abc"},
        {"<div><b>bold</b> <i>it", "bold it"},
        {"<div>cut <a href=\"x", "cut "},
        // Text as it is given: UTF-8 whatever a meta element says, white space kept.
        {"<meta charset=\"iso-8859-1\"><div>caf\u00e9</div>", "caf\u00e9"},
        {"<pre>  two\n  lines</pre>", "  two\n  lines"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainTextOfHtml(c.html), c.text) << c.html;
}
