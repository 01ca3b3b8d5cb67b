// Property lists: what the writer emits reads back equal, odd but valid input reads as the
// engine reads it, and broken input gives an empty map with one log line naming the file.
#include "support/TempFolder.h"
#include "cocos2d.h"
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

// Property lists are written and read here as strings in memory, and through temporary files where
// a test needs a path. PropertyList::write turns a ValueMap into text, and FileUtils turns text
// back into values. Two readers are also called directly: readPlainMap, which takes only a narrow
// form and returns false for the rest, and readMapWithDocument, which takes a wider one. Two tests
// give both the same text, because the result must not depend on which reader handled it. Stderr
// is captured either to check the log or to keep expected complaints out of the test output.
USING_NS_CC;

namespace {

// Reads through FileUtils and not through one particular reader, so a round trip covers the way in
// that callers use.
ValueMap readBack(const ValueMap& written) {
    std::string text = PropertyList::write(written);
    return FileUtils::getInstance()->getValueMapFromData(text.data(), static_cast<int>(text.size()));
}

ValueMap parse(const std::string& text) {
    return FileUtils::getInstance()->getValueMapFromData(text.data(), static_cast<int>(text.size()));
}

// Builds nesting too deep to write out by hand, such as 70 or 50000 opening tags in a row.
std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// Adds the declaration and the <plist> element but no document type, and puts nothing between the
// tags and the body, so that a case controls each character inside <plist>.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PropertyListTest, RoundTripsReadBackEqual) {
    // Mixes dicts inside arrays and arrays inside dicts, with empty ones at the bottom, so that a
    // reader that loses its place on closing a container gives a different map.
    ValueMap nested{{"level", Value(ValueMap{{"inner", Value(ValueVector{Value(1), Value("two"),
                                                                          Value(ValueMap{{"deep", Value(true)}})})},
                                             {"emptyDict", Value(ValueMap())}})},
                    {"list", Value(ValueVector{Value(ValueVector{Value(ValueVector())}), Value(false)})}};
    // The maps hold what XML easily loses. A parser turns a raw \r\n into \n, so carriage returns
    // survive only as references; blank-only strings look like layout; and 0.1 or 1.0 / 3.0 comes
    // back equal only if enough digits are written, up to 17 for a double.
    const struct {
        const char* name;
        ValueMap map;
    } cases[] = {
        {"nested dicts and arrays", nested},
        {"escaped text", ValueMap{{"markup", Value("<a href=\"x\">&amp; 'q'</a> ]]> &#10;")},
                                  {"a<&>key", Value("controls \t\n\r\x01\x1f end")},
                                  {"crlf", Value("one\r\ntwo\r")}}},
        {"blank and empty text", ValueMap{{"spaces", Value("   ")},
                                          {"newline", Value("\n")},
                                          {"padded", Value("  both sides  ")},
                                          {"empty", Value("")},
                                          {" ", Value("blank key")}}},
        {"non-ASCII", ValueMap{{"clé", Value("déjà vu — 日本語 🙂")}, {"Ünïcödé", Value(ValueVector{Value("ß")})}}},
        {"empty containers", ValueMap{{"dict", Value(ValueMap())}, {"array", Value(ValueVector())}}},
        {"reals", ValueMap{{"tenth", Value(0.1)},
                           {"third", Value(1.0 / 3.0)},
                           {"whole", Value(3.0)},
                           {"tiny", Value(-2.5e-300)},
                           {"huge", Value(1.7976931348623157e308)},
                           {"zero", Value(0.0)}}},
        {"integers", ValueMap{{"max", Value(INT_MAX)}, {"min", Value(INT_MIN)}, {"zero", Value(0)}, {"neg", Value(-1)}}},
        {"booleans", ValueMap{{"yes", Value(true)}, {"no", Value(false)}}},
        {"empty map", ValueMap()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap back = readBack(c.map);
        // Compares whole maps, so a value that comes back with an equal look but extra or missing
        // neighbours fails too. Both descriptions are printed because the map alone would not show
        // where they differ.
        EXPECT_TRUE(back == c.map) << "wrote " << Value(c.map).getDescription() << "\nread " << Value(back).getDescription();
    }
}

TEST(PropertyListTest, WriterEmitsDeclarationDoctypeAndOneDict) {
    // The keys are given as b, a and expected as a, b: the writer sorts them, so equal maps give
    // the same text whatever order they were filled in.
    std::string text = PropertyList::write(ValueMap{{"b", Value(2)}, {"a", Value(1)}});
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>a</key>\n"
              "\t<integer>1</integer>\n"
              "\t<key>b</key>\n"
              "\t<integer>2</integer>\n"
              "</dict>\n"
              "</plist>\n");

    // One tab a level, empty containers and booleans closed in place, text on the value's line.
    text = PropertyList::write(ValueMap{
        {"list", Value(ValueVector{Value(ValueMap{{"on", Value(true)}, {"name", Value("")}}), Value(ValueVector()),
                                   Value(0.5f)})},
        {"none", Value(ValueMap())},
        {"text", Value("a<b & \r")}});
    // The prolog was compared above, so only the part from <plist on is checked. Keys are sorted
    // inside the inner dict too (name before on). An empty string keeps its opening and closing
    // tags, unlike an empty array or dict, and \r is written as &#13; so that reading does not
    // turn it into a newline.
    EXPECT_EQ(text.substr(text.find("<plist")),
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>list</key>\n"
              "\t<array>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>name</key>\n"
              "\t\t\t<string></string>\n"
              "\t\t\t<key>on</key>\n"
              "\t\t\t<true/>\n"
              "\t\t</dict>\n"
              "\t\t<array/>\n"
              "\t\t<real>0.5</real>\n"
              "\t</array>\n"
              "\t<key>none</key>\n"
              "\t<dict/>\n"
              "\t<key>text</key>\n"
              "\t<string>a&lt;b &amp; &#13;</string>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(PropertyListTest, FloatsBytesAndValuesWithoutAFormAreConverted) {
    // Holds types that have no exact counterpart in a property list: a float and a byte, which are
    // widened, and a null and a map with integer keys, which are left out.
    ValueMap written{{"volume", Value(0.7f)},
                     {"byte", Value(static_cast<unsigned char>(200))},
                     {"null", Value()},
                     {"intKeys", Value(ValueMapIntKey{{1, Value(1)}})},
                     {"list", Value(ValueVector{Value(), Value(4)})}};
    ValueMap back = readBack(written);
    EXPECT_EQ(back["volume"].getType(), Value::Type::DOUBLE);
    // Reading gives a double, but narrowing it must give exactly 0.7f again, so the writer may not
    // round the float to fewer digits than it needs.
    EXPECT_EQ(back["volume"].asFloat(), 0.7f);
    EXPECT_TRUE(back["byte"] == Value(200));
    // The key goes together with its value. A key left alone would make the output unreadable,
    // since a key without a value is refused as broken input.
    EXPECT_EQ(back.count("null"), 0u);
    EXPECT_EQ(back.count("intKeys"), 0u);
    // A null inside an array is skipped and leaves no gap, so 4 moves from index 1 to index 0.
    // Positions in a list are therefore not kept when it holds nulls.
    EXPECT_TRUE(back["list"] == Value(ValueVector{Value(4)}));
}

TEST(PropertyListTest, ReadsValidInputAsTheEngineDoes) {
    ValueMap map = parse(plist("<dict>"
                               "<key>int</key><integer> 42 </integer>"
                               "<key>plus</key><integer>+7</integer>"
                               "<key>tooBig</key><integer>99999999999</integer>"
                               "<key>tooSmall</key><integer>-99999999999</integer>"
                               "<key>notANumber</key><integer>abc</integer>"
                               "<key>real</key><real>-1.5e3</real>"
                               "<key>realText</key><real>x</real>"
                               "<key>date</key><date>2014-06-01T12:00:00Z</date>"
                               "<key>data</key><data>SGVsbG8=</data>"
                               "<key>emptyString</key><string/>"
                               "<key>cdata</key><string><![CDATA[<raw>&]]></string>"
                               "<key>entity</key><string>&#x41;&lt;&#66;</string>"
                               "<key>dup</key><integer>1</integer>"
                               "<key>dup</key><string>last</string>"
                               "</dict>"));
    // Blanks around a number and a leading plus are accepted.
    EXPECT_TRUE(map["int"] == Value(42));
    EXPECT_TRUE(map["plus"] == Value(7));
    // Integers beyond the range of int stop at its limits instead of wrapping: 99999999999 becomes
    // INT_MAX and its negative INT_MIN.
    EXPECT_TRUE(map["tooBig"] == Value(INT_MAX));
    EXPECT_TRUE(map["tooSmall"] == Value(INT_MIN));
    // Text that is no number counts as zero and does not make the document fail; the same holds
    // for a real below.
    EXPECT_TRUE(map["notANumber"] == Value(0));
    EXPECT_TRUE(map["real"] == Value(-1500.0));
    EXPECT_TRUE(map["realText"] == Value(0.0));
    // Dates and data come back as strings holding the element's text. The data is not decoded:
    // SGVsbG8= stays as it is.
    EXPECT_TRUE(map["date"] == Value("2014-06-01T12:00:00Z"));
    EXPECT_TRUE(map["data"] == Value("SGVsbG8="));
    EXPECT_TRUE(map["emptyString"] == Value(""));
    EXPECT_TRUE(map["cdata"] == Value("<raw>&"));
    // &#x41; is A in hexadecimal, &lt; is the escaped bracket and &#66; is B in decimal, joined
    // into one string.
    EXPECT_TRUE(map["entity"] == Value("A<B"));
    // A repeated key is no error: the later value replaces the earlier one, even when its type
    // differs.
    EXPECT_TRUE(map["dup"] == Value("last"));

    // A document whose root is the dict itself, and an array document.
    EXPECT_TRUE(parse("<dict><key>k</key><true/></dict>") == (ValueMap{{"k", Value(true)}}));
    // An array root is read through a file here because getValueVectorFromFile takes a path.
    TempFolder folder;
    std::string path = folder.write("list.plist", plist("<array><integer>1</integer><dict/></array>"));
    EXPECT_TRUE(FileUtils::getInstance()->getValueVectorFromFile(path) == (ValueVector{Value(1), Value(ValueMap())}));
}

TEST(PropertyListTest, ThePlainReaderTakesOnlyThePlainFormAndReadsItAsTheDocumentReaderDoes) {
    const std::string prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
                               "\"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    // Text with markup, a carriage return and a control character, a blank-only string and nested
    // containers: the writer's output must stay within the plain form even for these.
    const ValueMap written{{"markup", Value("<a href=\"x\">&amp; 'q'</a> \r\n\x01")},
                           {"blank", Value("  \t")},
                           {"nested", Value(ValueMap{{"list", Value(ValueVector{Value(1), Value(2.5), Value(false)})}})}};
    const struct {
        const char* name;
        // A std::string and not a C string, so that a case can hold a NUL byte: the prolog with
        // one is built with its length, 10, since the text would otherwise end at the NUL.
        std::string text;
        // Whether readPlainMap must take the text. False does not mean invalid: CDATA or a comment
        // inside the dict is sound XML that is left to the document reader, while a broken closing
        // tag is refused by both. What matters is that the plain reader declines instead of
        // guessing.
        bool plain;
    } cases[] = {
        {"our writer's output", PropertyList::write(written), true},
        {"blank-only texts read as empty, padded texts whole",
         prolog + "<!-- made by hand -->\n<plist version=\"1.0\">\n<dict>\n\t<key> </key>\n\t<string> \t\n </string>\n"
                  "\t<key>padded</key><string>  a b  </string>\n\t<key>n</key><integer> 42 </integer>\n"
                  "\t<key>r</key><real>\n-1.5e3\n</real></dict>\n</plist>\n",
         true},
        {"entities and references", plist("<dict><key>&lt;k&gt;</key><string>&amp;&quot;&apos;&#x41;&#66;&#9;</string></dict>"),
         true},
        {"empty and closed elements", plist("<dict><key/><string/><key>i</key><integer/><key>d</key><dict/><key>a</key>"
                                            "<array/><key>t</key><true></true><key>f</key><false/></dict>"),
         true},
        {"duplicate keys", plist("<dict><key>k</key><dict><key>x</key><true/></dict><key>k</key><array/></dict>"), true},
        {"bare <plist>", "<plist><dict><key>k</key><integer>1</integer></dict></plist>", true},
        {"CDATA", plist("<dict><key>k</key><string><![CDATA[<raw>]]></string></dict>"), false},
        {"comment inside", plist("<dict><!-- c --><key>k</key><true/></dict>"), false},
        {"comment inside a text", plist("<dict><key>k</key><string>a<!-- c -->b</string></dict>"), false},
        {"carriage return in a text", plist("<dict><key>k</key><string>a\r\nb</string></dict>"), false},
        {"non-ASCII reference", plist("<dict><key>k</key><string>&#233;</string></dict>"), false},
        {"unknown entity", plist("<dict><key>k</key><string>&nbsp;</string></dict>"), false},
        {"bare ampersand", plist("<dict><key>k</key><string>a & b</string></dict>"), false},
        {"attribute on a value", plist("<dict id=\"1\"><key>k</key><true/></dict>"), false},
        {"space in a tag", plist("<dict ><key>k</key><true/></dict >"), false},
        {"text inside true", plist("<dict><key>k</key><true>yes</true></dict>"), false},
        {"text between elements", plist("<dict>x<key>k</key><true/></dict>"), false},
        {"byte-order mark", "\xEF\xBB\xBF" + plist("<dict/>"), true},
        {"internal document type subset", "<!DOCTYPE plist [ <!ENTITY e \"v\"> ]>" + plist("<dict/>"), false},
        {"root without <plist>", "<dict><key>k</key><true/></dict>", false},
        {"second element in <plist>", plist("<dict/><dict/>"), false},
        {"junk after the document", plist("<dict/>") + "junk", false},
        {"NUL byte in the prolog", std::string("<?xml \0 ?>", 10) + plist("<dict/>"), false},
        {"deep nesting", plist("<dict><key>a</key>" + repeated("<array>", 70) + repeated("</array>", 70) + "</dict>"), false},
        {"an array, not a dict", plist("<array/>"), false},
        {"broken", plist("<dict><key>a</key><string>x</integer></dict>"), false},
        {"an array's closing tag broken", plist("<dict><key>l</key><array><true/></array<true/></array></dict>"), false},
        {"a dict's closing tag broken", plist("<dict><key>d</key><dict></dict<key>k</key><true/></dict></dict>"), false},
        {"a value's closing tag broken", plist("<dict><key>t</key><true></true<false/></dict>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with an entry that is in none of the documents. After a refusal it must still be
        // there alone; after a success it must be gone, because the result has to replace the map
        // and not be merged into it.
        ValueMap plain{{"untouched", Value(true)}};
        EXPECT_EQ(PropertyList::readPlainMap(c.text.data(), c.text.size(), plain), c.plain);
        // Broken cases make the document reader log. The text is captured and dropped, as this
        // test compares only the results.
        testing::internal::CaptureStderr();
        const ValueMap document = PropertyList::readMapWithDocument(c.text.data(), c.text.size(), "case");
        testing::internal::GetCapturedStderr();
        if (c.plain)
            EXPECT_TRUE(Value(plain) == Value(document)) << Value(plain).getDescription() << "\n"
                                                         << Value(document).getDescription();
        else
            EXPECT_TRUE(plain == (ValueMap{{"untouched", Value(true)}}));
        // Whichever reader takes it, readMap gives what the document reader gives.
        testing::internal::CaptureStderr();
        // parse does not say which reader to use, so this covers the choice between them: a text
        // the plain reader refuses must still give the document reader's map, including an empty
        // one for broken input.
        EXPECT_TRUE(Value(parse(c.text)) == Value(document));
        testing::internal::GetCapturedStderr();
    }
}

// What may come before the top element: both readers follow XML's rule (the declaration opens the
// document or is not there; processing instructions, comments, one document type, blanks) and
// refuse the same prologs.
TEST(PropertyListTest, BothReadersTakeAndRefuseTheSamePrologs) {
    // The same small document follows each prolog, so a difference in the outcome can come only
    // from the prolog.
    const std::string body = "<plist><dict><key>a</key><true/></dict></plist>";
    const ValueMap read{{"a", Value(true)}};
    const std::string bom = "\xEF\xBB\xBF", declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                      instruction = "<?tool data?>", comment = "<!-- c -->", doctype = "<!DOCTYPE plist>";
    // Whether the plain reader takes the text, and whether the document reader reads it.
    auto readers = [&](const std::string& text, bool& plain, bool& document) {
        // Starts empty, so a plain reader that claims success without filling the map fails the
        // check that follows.
        ValueMap plainMap;
        plain = PropertyList::readPlainMap(text.data(), text.size(), plainMap);
        // Taking the text is not enough: the map must also be the expected one. When the reader
        // refuses, there is nothing to compare.
        EXPECT_TRUE(!plain || plainMap == read);
        testing::internal::CaptureStderr();
        const ValueMap documentMap = PropertyList::readMapWithDocument(text.data(), text.size(), "prolog");
        const std::string log = testing::internal::GetCapturedStderr();
        // The document reader returns only a map and no flag, so success is recognised by the
        // content. This works because the expected map is not empty.
        document = documentMap == read;
        // There is no third outcome: a map that is not the expected one must be empty, and the log
        // must contain the name passed in, here "prolog". A partly read map or a silent refusal
        // fails.
        EXPECT_TRUE(document || (documentMap.empty() && log.find("prolog") != std::string::npos)) << log;
    };

    const struct {
        const char* name;
        std::string prolog;
        // One flag for both readers, since they must follow the same rule. In the previous test
        // the expected value concerned the plain reader alone.
        bool taken;
    } cases[] = {
        {"nothing", "", true},
        {"the declaration", declaration, true},
        {"a byte-order mark and the declaration", bom + declaration + "\n", true},
        {"the writer's prolog", declaration + "\n" + doctype + "\n", true},
        {"declaration, instruction, comment, document type, comment",
         declaration + instruction + "\n" + comment + doctype + comment + "\n", true},
        {"an instruction first", instruction + comment, true},
        {"the declaration after a comment", comment + declaration, false},
        {"the declaration after the document type", doctype + declaration, false},
        {"the declaration after blanks", "\n " + declaration, false},
        {"the declaration after an instruction", instruction + declaration, false},
        {"the declaration twice", declaration + declaration, false},
        {"the declaration in capitals", "<?XML version=\"1.0\"?>", false},
        {"a declaration without a version", "<?xml?>", false},
        {"a byte-order mark after blanks", " " + bom + declaration, false},
        {"an instruction after a comment", comment + instruction, false},
        {"an instruction after the document type", doctype + instruction, false},
        {"an instruction without a target", "<? ?>", false},
        {"two document types", doctype + doctype, false},
        {"a document type with declarations of its own", "<!DOCTYPE plist [ <!ENTITY e \"v\"> ]>", false},
        {"a '>' quoted in the document type", "<!DOCTYPE plist SYSTEM \"a>b\">", false},
        {"other markup", "<!ELEMENT plist ANY>", false},
        {"CDATA", "<![CDATA[x]]>", false},
        {"text", "x", false},
        {"an unclosed comment", "<!-- c ->", false},
        {"a NUL byte in a comment", std::string("<!-- \0 -->", 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool plain = false, document = false;
        readers(c.prolog + body, plain, document);
        // Each reader is checked against the table separately, so a failure shows which one
        // departs from it.
        EXPECT_EQ(plain, c.taken);
        EXPECT_EQ(document, c.taken);
    }

    // Every order of up to four pieces: the two readers agree on each.
    const std::string pieces[] = {bom, declaration, instruction, comment, doctype, "\n"};
    // Starts with the empty prolog, the seed from which the longer ones grow.
    std::vector<std::string> prologs{""};
    // Each round adds one piece to the prologs made in the round before, which lie from begin up
    // to stop. With 6 pieces that makes 1 + 6 + 36 + 216 + 1296 = 1555 prologs, including those
    // that repeat a piece.
    for (size_t begin = 0, length = 0; length < 4; ++length) {
        // Fixed before the loop because the vector grows while it runs; testing against the
        // current size would never end.
        const size_t stop = prologs.size();
        // Goes by index and not by iterator, since push_back may move the elements.
        for (size_t i = begin; i < stop; ++i)
            for (const std::string& piece : pieces) prologs.push_back(prologs[i] + piece);
        begin = stop;
    }
    for (const std::string& prolog : prologs) {
        bool plain = false, document = false;
        readers(prolog + body, plain, document);
        // No table says what is right here; only agreement is required. A prolog that both wrongly
        // take would pass, which is why the cases above state their answers. PrintToString makes
        // line breaks and the byte-order mark visible in the message.
        EXPECT_EQ(plain, document) << testing::PrintToString(prolog);
    }
}

TEST(PropertyListTest, BrokenInputGivesAnEmptyMapAndOneLogLine) {
    const struct {
        const char* name;
        // Cases of several kinds: no XML at all, sound XML that is no property list, and property
        // lists with a fault inside. The truncated one is cut at 60 characters, 39 for the
        // declaration line and 21 for the <plist> tag, so nothing of the dict is left. The 50000
        // arrays are never closed; a reader that went one call deeper for each without a limit
        // could run out of stack.
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"not XML", "hello world"},
        {"truncated", plist("<dict><key>a</key><integer>1</integer>").substr(0, 60)},
        {"binary property list", std::string("bplist00\xd1\x01\x02", 11)},
        {"other XML", "<html><body/></html>"},
        {"array at the top", plist("<array/>")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><integer>1</integer></dict>")},
        {"unknown element", plist("<dict><key>a</key><float>1</float></dict>")},
        {"unknown element deep inside", plist("<dict><key>a</key><array><dict><key>b</key><nope/></dict></array></dict>")},
        {"nesting beyond reason", plist("<dict><key>a</key>" + repeated("<array>", 50000))},
        {"mismatched tags", plist("<dict><key>a</key><string>x</integer></dict>")},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is used for each case, so the content is replaced every time and the
        // path to look for in the log stays the same.
        std::string path = folder.write("broken.plist", c.text);
        // Capturing starts after the file is written, so only what reading logs is counted.
        testing::internal::CaptureStderr();
        ValueMap map = FileUtils::getInstance()->getValueMapFromFile(path);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(map.empty());
        // Exactly one line break means one message for one file: a fault deep inside must not be
        // reported again at each level on the way out.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // The whole path has to appear, so that the log tells which file was at fault.
        EXPECT_NE(log.find(path), std::string::npos) << log;
    }
}

TEST(PropertyListTest, WriteToFileReplacesTheFileAndReadsBack) {
    TempFolder folder;
    std::string path = folder.path() + "configs.plist";
    FileUtils* files = FileUtils::getInstance();
    // The first content is far longer than the second, with a string of 5000 characters. If the
    // second write did not cut the file, the old tail would remain after </plist> and spoil the
    // reading.
    ASSERT_TRUE(files->writeToFile(ValueMap{{"old", Value(1)}, {"long", Value(std::string(5000, 'x'))}}, path));
    ValueMap settings{{"Fullscreen", Value(true)}, {"VolumeMusic", Value(50)}, {"Version", Value("1.1.4")}};
    ASSERT_TRUE(files->writeToFile(settings, path));
    // Equality also shows that the keys of the first write are gone: the file is replaced, not
    // merged.
    EXPECT_TRUE(files->getValueMapFromFile(path) == settings);
    // Missing folders are not created; the write reports failure through its result.
    EXPECT_FALSE(files->writeToFile(settings, folder.path() + "no/such/folder/x.plist"));
}

} // namespace
