// Every playlist in tests/fixtures/playlists, written by other players and tools, with the paths it must give.
// The base folder stands for the folder the playlist was loaded from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "CodePages.h"
#include "playlistfiles/PlaylistReader.h"

namespace veltra {
namespace {

// Runs real playlist files through the parser and compares the paths with stated ones. Load reads
// a file's bytes and hands ParsePlaylist the kind taken from the file name, this base folder and a
// decoder for the chosen code page. One table holds the complete expected list for most files, and
// three files that are checked by count, line length or kind have tests of their own. The last
// test walks the folder, so a playlist added there without an expectation makes the run fail.
const std::wstring B = L"C:\\Lists\\";

// The ANSI code page of the user's Windows: the cp1251 files were saved by players on a Cyrillic system.
enum class CodePage { Western, Cyrillic };

// Gives the full name of a fixture from the folder compiled in as VELTRA_FIXTURES. An empty name
// gives the folder itself with a trailing slash, which NoFixtureIsLeftOut uses for its listing.
std::string FixturePath(const std::string& name) {
#ifdef _WIN32
    // A Windows build sees the host's folder through drive Z:, as Wine normally maps the root
    // there. The forward slashes can stay, since Windows file functions accept them.
    return std::string("Z:") + VELTRA_FIXTURES + "/" + name;
#else
    return std::string(VELTRA_FIXTURES) + "/" + name;
#endif
}

// Western is the default because only files with ANSI bytes from a Cyrillic system need the other
// page. The base folder is the same for every file, so a relative line can be recognised in the
// results by its prefix.
std::vector<Entry> Load(const std::string& name, CodePage codePage = CodePage::Western) {
    // Binary mode hands the parser the exact bytes. Text mode on Windows would turn CR LF into LF
    // before the parser saw it and could stop at a 0x1A byte, so line endings and UTF-16 content
    // would not be tested as they were saved.
    std::ifstream file(FixturePath(name), std::ios::binary);
    // An EXPECT because googletest's ASSERT macros return without a value and cannot be used in a
    // function that returns one. The file name is printed, and a file that did not open is then
    // parsed as empty input.
    EXPECT_TRUE(file.good()) << name;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Only the file's name decides the kind, through KindOf, and not its content. Widening
    // character by character is enough because the fixture names are plain ASCII.
    std::wstring wide(name.begin(), name.end());
    // Chooses how bytes are read when the parser falls back to ANSI, with fixed tables in place of
    // the host's code page so that results are the same everywhere. The page is not forced on
    // every file: the KMPlayer list is loaded as Western and still gives Cyrillic names, which
    // code page 1252 has no letters for.
    const AnsiDecoder decoder = codePage == CodePage::Cyrillic ? test::FromCp1251 : test::FromCp1252;
    return ParsePlaylist(bytes, KindOf(wide), B, decoder);
}

// Drops the titles and keeps order and duplicates, so one comparison covers the count, the
// sequence and the text of the paths.
std::vector<std::wstring> Paths(const std::vector<Entry>& entries) {
    std::vector<std::wstring> paths;
    for (const Entry& e : entries) paths.push_back(e.path);
    return paths;
}

// The eleven songs the playlistalong files list, saved by players on a Cyrillic system: in this order in
// AIMP's, KMPlayer's and Traktor's files.
const std::vector<std::wstring> kCyrillicSongs = {
    L"D:\\tmp\\tmp_mp3\\cp1251\\01 MONATIK, Вера Брежнева - ВЕЧЕРиНОЧКА [rus pop dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\02 Dabro - Юность (Mikis Remix) [rus dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\03 Клава Кока - Пьяную домой (DJ Brooklyn Edit) [rus pop dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\04 IOWA - Потанцуй Со Мной (JONVS Radio Remix) [rus pop dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\05 NILETTO - Любимка (Rakurs & Major Remix) [rus pop dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\06 Анет Сай & NILETTO - Не люблю_ (Vadim Adamov & Hardphol Remix) (Radio "
    L"Edit) [rus pop dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\07 JONY - Комета (Leo Burn Remix) [rus pop dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\08 Zivert - Credo (Dobrynin Remix) [rus pop dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\09 дора - Втюрилась (Pahus & D. Anuchin Remix) [rus pop dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\10 Ramil - Бомбалейла (Dj Killjoy Remix) [rus dance].mp3",
    L"D:\\tmp\\tmp_mp3\\cp1251\\11 Zivert - ЯТЛ (Kolya Dark & DJ Prezzplay Remix) [rus deep dance].mp3",
};

// One row of the table: a file, the code page for its ANSI bytes and the complete list of paths in
// file order. An empty list is a real expectation, namely that the file yields no entries at all.
struct Fixture {
    const char* name;
    CodePage codePage;
    std::vector<std::wstring> paths;
};

// The table is built once, at the first call, and later calls return the same object, so the
// reference stays valid for the tests that loop over it. Building it inside a function also means
// that the base folder and the Cyrillic song list, which its rows copy, are ready by then.
const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> fixtures = {
        {"amarok-test.pls",
         CodePage::Western,
         {
             L"http://85.214.44.27:8000",
             L"http://217.20.121.40:8000",
             L"http://85.214.44.27:8100",
             L"http://85.214.44.27:8200",
         }},
        {"atl-playlist.pls",
         CodePage::Western,
         {
             B + L"$PATH\\_Playlists\\local.MID",
             B + L"$PATH\\MP3\\empty.mp3",
             B + L"$PATH\\OGG\\empty.ogg",
             B + L"$PATH\\_Playlists\\0 浜ら熆$w 1st-Mov._ st-R.MID",
             L"http://uk3.internet-radio.com:8405/live",
         }},
        {"banshee-extended.pls",
         CodePage::Western,
         {
             L"http://remote/remote.pls",
             B + L"local.mp3",
             B + L"relative/local.mp3",
             B + L"spaced relative/local.mp3",
             B + L"/spaced absolute/local.mp3",
         }},
        {"beets-playlist_windows.m3u8",
         CodePage::Western,
         {
             L"x:\\This\\is\\å\\path\\to_a_file.mp3",
             L"x:\\This\\is\\another\\path\\tö_a_file.mp3",
         }},
        {"dopamine-Test.m3u",
         CodePage::Western,
         {
             L"C:\\Music\\File1.mp3",
             L"C:\\Music\\File2.mp3",
             L"C:\\Music\\File3.mp3",
         }},
        {"embyconv-ContainsInvalidEntries.m3u",
         CodePage::Western,
         {
             B + L"Medien/Musik/Blind Guardian/Imaginations From the Other Side/01 Imaginations From the Other "
                 L"Side.flac",
             B + L"Medien/Musik/Blind Guardian/Follow the Blind/01 Inquisition.flac",
             B + L"Medien/Musik/Blind Guardian/A Night at the Opera/01 Precious Jerusalem.flac",
             B + L"Medien/Musik/Blind Guardian/Beyond the Red Mirror/01 The Ninth Wave.flac",
             B + L"Medien/Musik/Blind Guardian/A Twist in the Myth/1-01 This Will Never End.flac",
             B + L"Medien/Musik/Blind Guardian/Somewhere Far Beyound/01 Time What Is Time.flac",
             B + L"Medien/Musik/Blind Guardian/Tales from the Twilight World/01 Traveler in Time.flac",
             B + L"Medien/Musik/Blind Guardian/Battalions of Fear/01 Majesty.flac",
             B + L"Medien/Musik/Blind Guardian/The forgotten Tales/01 Mr. Sandman.flac",
         }},
        {"ezstream-playlist.txt",
         CodePage::Western,
         {
             B + L"1.ogg",
             B + L"2.ogg",
             B + L"3.ogg",
             B + L"4.ogg",
             B + L"5.ogg",
         }},
        {"jsplparser-mixed.m3u8",
         CodePage::Western,
         {
             B + L"/Users/Nicholas/Music/lateralus_clip.ogg",
             B + L"../../Music/lateralus_clip.mp3",
             L"http://lostoracle.net:3000/transcode/ogg/4194855",
             L"http://lostoracle.net:3000/transcode/ogg/4196307",
             L"http://lostoracle.net:3000/transcode/ogg/4196307",
         }},
        {"jsplparser-with_carriage_return.m3u",
         CodePage::Western,
         {
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Damien Rice - The Blower's Daughter.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Bush - Comedown.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Bob Marley - Trenchtown Rock.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Blink 182 - I Miss You.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\311 - Amber.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Blind Melon - Soup.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Better Than Ezra - Good.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Björk - Joga.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Bloc Party - Banquet.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Bob Dylan - Mr.Tambourine Man.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Blur - Country House.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Collective Soul - The World I Know.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Candlebox - Far Behind.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Bright Eyes - A Perfect Sonnet.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Athlete - Wires.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Beastie Boys - Intergalactic.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Beck - Loser.MP3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Counting Crows - Anna Begins.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Arctic Monkeys - Scummy.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Cranberries - Dreams.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Coldplay - The Scientist.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Band Of Horses - I Go To The Barn Because I Like "
             L"The.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Amos Lee - Keep It Loose Keep It Tight.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Alanis Morissette - Hand In My Pocket.mp3",
             L"C:\\Users\\Ignacio Cano\\Desktop\\New folder (5)\\Alice In Chains - No Excuses.mp3",
         }},
        {"m3uparserkt-wiki_mixed_empty_lines.m3u",
         CodePage::Western,
         {
             B + L"Alice in Chains_Jar of Flies_01_Rotten Apple.mp3",
             B + L"Alice in Chains_Jar of Flies_02_Nutshell.mp3",
             B + L"Alice in Chains_Jar of Flies_03_I Stay Away.mp3",
             B + L"Alice in Chains_Jar of Flies_04_No Excuses.mp3",
             B + L"Alice in Chains_Jar of Flies_05_Whale And Wasp.mp3",
             B + L"Alice in Chains_Jar of Flies_06_Don't Follow.mp3",
             B + L"Alice in Chains_Jar of Flies_07_Swing On This.mp3",
         }},
        {"m3uparserkt-wiki_simple.m3u",
         CodePage::Western,
         {
             B + L"Alternative\\Band - Song.mp3",
             B + L"Classical\\Other Band - New Song.mp3",
             B + L"Stuff.mp3",
             L"D:\\More Music\\Foo.mp3",
             L"C:\\Other Music\\Bar.mp3",  // a line of the playlist climbing out of its folder
             L"http://emp.cx:8000/Listen.pls",
             L"http://www.example.com/~user/Mine.mp3",
         }},
        {"mopidy-empty.m3u", CodePage::Western, {}},
        {"mp3m3uparser-mixed.m3u",
         CodePage::Western,
         {
             L"I:\\Music\\Antique - Mou lipis.mp3",
             L"I:\\Music\\Yes - Owner of a lonely heart.mp3",
             L"I:\\Music\\York - The awakening.mp3",
             L"I:\\Music\\Zager & Evans - In the year 2525.mp3",
             L"I:\\Music\\Zebda - Oualalaradime.mp3",
             L"I:\\Music\\Zig & Zag - Them girls.mp3",
             L"I:\\Music\\Zucchero - Baila morena.mp3",
             L"I:\\Music\\ZZ Top - La Grange.mp3",
             L"I:\\Music\\Aretha Franklin - Respect.mp3",
             L"I:\\Music\\Aretha Franklin (Eruption) - One way ticket to the moon.mp3",
             L"I:\\Music\\Atomic Kitten - Be with you.mp3",
             L"I:\\Music\\Azúcar Moreno - Bandido.mp3",
             L"I:\\Music\\Barry Manilow - Copa Cabana.mp3",
             L"I:\\Music\\Bette Midler - To deserve you (extended dance version).mp3",
             L"I:\\Music\\Billy Joel - River of dreams.mp3",
             L"I:\\Music\\Billy Ocean - Caribbean Queen.mp3",
             L"I:\\Music\\Björk - Play dead (vokal).mp3",
             L"I:\\Music\\Black - Wonderful life.mp3",
             L"I:\\Music\\Bloodhound Gang - The bad touch.mp3",
             L"I:\\Music\\Bob Dylan - One more cup of coffee.mp3",
             L"I:\\Music\\Bobby Brown - Two can play that game (remix).mp3",
             L"I:\\Music\\Dire Straits - Your latest trick.mp3",
             L"I:\\Music\\Dolly Parton - I will always love you.wma",
             L"I:\\Music\\Foundations - Build me up buttercup.mp3",
             L"I:\\Music\\Four Tops - Reach out I'll be there.mp3",
             L"I:\\Music\\France Gall - Ella, elle l'a.mp3",
         }},
        {"mp3m3uparser-test.m3u",
         CodePage::Western,
         {
             L"G:\\mp3\\en\\Danny Wilson - Mary's prayer.mp3",
             L"G:\\mp3\\en\\Antique- Mou lipis.mp3",
             L"G:\\mp3\\en\\Yello ft. Stina Nordenstam - To the sea.mp3",
             L"G:\\mp3\\en\\Erasure - Love to hate you.mp3",
             L"G:\\mp3\\en\\Eric Clapton - White room.mp3",
             L"G:\\mp3\\en\\Freddie Mercury - The great pretender.mp3",
             L"G:\\mp3\\en\\Marc Anthony - I've got you.mp3",
             L"G:\\mp3\\en\\Nancy Sinatra - Bang bang (my baby shot me down).mp3",
             L"G:\\mp3\\en\\Richie Sambora - Ballad of youth.mp3",
             L"G:\\mp3\\en\\No Doubt - It's my life.mp3",
             L"G:\\mp3\\en\\Rita Hayworth - Gilda theme song.mp3",
             L"G:\\mp3\\en\\Tina Turner - Simply the best.mp3",
             L"G:\\mp3\\Toto - Georgy Porgy.mp3",
             L"G:\\mp3\\Beyonce - Naughty girl.mp3",
         }},
        {"navidrome-bom-test-utf16.m3u",
         CodePage::Western,
         {
             B + L"test.mp3",
         }},
        {"navidrome-bom-test.m3u",
         CodePage::Western,
         {
             B + L"test.mp3",
         }},
        {"navidrome-cr-ended.m3u",
         CodePage::Western,
         {
             B + L"abc.mp3",
             B + L"def.mp3",
         }},
        {"navidrome-pls2.m3u",
         CodePage::Western,
         {
             B + L"../test.mp3",
             B + L"../test.ogg",
             B + L"/tests/fixtures/01%20Invisible%20(RED)%20Edit%20Version.mp3",
             B + L"/invalid/path/xyz.mp3",
         }},
        {"playlistalong-aimp.m3u", CodePage::Cyrillic, kCyrillicSongs},
        {"playlistalong-aimp.pls", CodePage::Cyrillic, kCyrillicSongs},
        {"playlistalong-kmplayer.pls", CodePage::Western, kCyrillicSongs},
        {"playlistalong-traktor3.m3u", CodePage::Western, kCyrillicSongs},
        {"playlistalong-vlc.m3u", CodePage::Western, {kCyrillicSongs[7]}},
        {"playlistalong-vlc.m3u8", CodePage::Western,
         // VLC's list starts at the second song and ends with the first.
         [] {
             // Turns the common order by one place: songs 2 to 11 are copied, then song 1 is
             // added, which gives eleven again. The first entry is therefore "02 Dabro", the one
             // whose title is checked in TitlesOfStreamsAndFileUris.
             std::vector<std::wstring> songs(kCyrillicSongs.begin() + 1, kCyrillicSongs.end());
             songs.push_back(kCyrillicSongs.front());
             return songs;
         }()},
        {"playlistsnet-Playlist2.pls",
         CodePage::Western,
         {
             L"http://stream3.polskieradio.pl:8902/",
             L"http://stream.polskastacja.pl/ps43_mp3?player_group=PS_EXT_MP3",
             B + L"Weird Al - This Is The Life.mp3",
             B + L"/home/uzytkownik/muzyka-1.mp3",
         }},
        {"playlistsnet-PlaylistExt.m3u",
         CodePage::Western,
         {
             L"D:\\Muzyka\\Andrea Bocelli\\04 Chiara.mp3",
             L"D:\\Muzyka\\Andrea Bocelli\\01 Con Te Partiro.mp3",
             L"D:\\Muzyka\\Andrea Bocelli\\04 E Chiove.mp3",
         }},
        {"playlistsnet-PlaylistExtHlsMaster.m3u",
         CodePage::Western,
         {
             B + L"HLS_9506_256k_v3/9506_256k_large_v3.m3u8",
             B + L"HLS_9506_96k_v3/9506_96k_large_v3.m3u8",
             B + L"HLS_9506_64k_v3/9506_64k_large_v3.m3u8",
             B + L"HLS_9506_32k_v3/9506_32k_large_v3.m3u8",
         }},
        {"playlistsnet-PlaylistVLC.m3u",
         CodePage::Western,
         {
             B + L"Aimer/%E6%98%A5%E3%81%AF%E3%82%86%E3%81%8F%20-%20marie/"
                 L"01%20-%20%E6%98%A5%E3%81%AF%E3%82%86%E3%81%8F.flac",
         }},
        {"qt-test.m3u",
         CodePage::Western,
         {
             L"http://test.host/path",
             L"http://test.host/path  ",
             B + L"testfile",
             B + L"testdir/testfile",
             B + L"/testdir/testfile",
             L"\\\\path\\name#suffix",
             B + L"testfile2#suffix",
         }},
        {"qt-test.pls",
         CodePage::Western,
         {
             L"http://test.host/path",
             L"http://test.host/path  ",
             B + L"testfile",
             B + L"testdir/testfile",
             B + L"/testdir/testfile",
             L"\\\\path\\name#suffix",
             B + L"testfile2#suffix",
         }},
        {"totem-BassDrive.pls",
         CodePage::Western,
         {
             L"http://shouthostdirect16.streams.bassdrive.com:8200",
             L"http://shouthostdirect17.streams.bassdrive.com:8200",
             L"http://spike.streams.bassdrive.com:80",
             L"http://amsterdam1.serverhostingcenter.streams.bassdrive.com:8000",
             L"http://arces.net.streams.bassdrive.com:8000",
             L"http://aol.streams.bassdrive.com:8008",
             L"http://iku.streams.bassdrive.com:8000",
             L"http://blank-tv.de.streams.bassdrive.com:8000",
             L"http://aol.streams.bassdrive.com:8012",
             L"http://shouthostdirect80-1.streams.bassdrive.com:80",
             L"http://beezle.streams.bassdrive.com:8765",
             L"http://us-tx1.streams.bassdrive.com:9000",
         }},
        {"totem-O_G_Money_Snoop_Dogg.m3u",
         CodePage::Western,
         {
             L"http://media.ArtistServer.com/tracks/23985/21898/1/1/5e302b19727b666f5825/0/"
             L"O_G_Money_-_Girl_Gotta_girlfriend_Feat_O_G_Money,_Snoop_Dogg.mp3",
         }},
        {"totem-emptyplaylist.pls", CodePage::Western, {}},
        {"totem-live-streaming.m3u",
         CodePage::Western,
         {
             L"http://media.example.com/entire.ts",
         }},
        {"totem-missing-items.pls",
         CodePage::Western,
         {
             L"http://network.absoluteradio.co.uk/core/audio/ogg/live.pls?service=vr",
             L"http://network.absoluteradio.co.uk/core/audio/ogg/live.pls?service=vrbb",
             L"http://network.absoluteradio.co.uk/core/audio/ogg/live.pls?service=al",
             L"http://network.absoluteradio.co.uk/core/audio/ogg/live.pls?service=albb",
             L"http://network.absoluteradio.co.uk/core/audio/ogg/live.pls?service=vc",
             L"http://network.absoluteradio.co.uk/core/audio/ogg/live.pls?service=vcbb",
             L"http://ubuntu.hbr1.com:19800/trance.ogg",
             L"http://ubuntu.hbr1.com:19800/tronic.ogg",
             L"http://ubuntu.hbr1.com:19800/ambient.ogg",
             L"http://wknc.sma.ncsu.edu:8000/wkncmq.ogg.m3u",
             L"http://wknc.sma.ncsu.edu:8000/wknchq.ogg.m3u",
             L"http://media.hiof.no/streams/m3u/nrk-p1-172.ogg.m3u",
             L"http://media.hiof.no/streams/m3u/nrk-p2-172.ogg.m3u",
             L"http://media.hiof.no/streams/m3u/nrk-petre-172.ogg.m3u",
             L"http://media.hiof.no/streams/m3u/nrk-alltid-nyheter-172.ogg.m3u",
             L"http://media.hiof.no/streams/m3u/nrk-mpetre-172.ogg.m3u",
             L"http://media.hiof.no/streams/m3u/nrk-alltid-klassisk-172.ogg.m3u",
             L"http://media.hiof.no/streams/m3u/nrk-stortinget-172.ogg.m3u",
             L"http://www.kwur.com/icecast/kwurogg.m3u",
         }},
        {"totem-radios-freebox.m3u",
         CodePage::Western,
         {
             L"rtsp://mafreebox.freebox.fr/fbxtv_pub/stream?namespace=1&service=100004",
         }},
    };
    return fixtures;
}

TEST(FixtureTest, EveryFixtureGivesItsPaths) {
    // All rows run in one test. The trace adds the file name to a failure, and the non-fatal check
    // lets the remaining files be compared after one has failed.
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        // Compares whole vectors, so an additional entry, a missing one or a changed order fails
        // just as a wrong path does. A comment or header line wrongly taken for a song would show
        // up here as an extra path.
        EXPECT_EQ(Paths(Load(f.name, f.codePage)), f.paths);
    }
}

TEST(FixtureTest, LargestRealFileGivesEverySongAndNoInformationLine) {
    const auto entries = Load("clementine-test.m3u");
    // Fatal, because the lines below use the first, second and last entries and must not run on a
    // shorter list. The exact count also catches an information line taken for a song, or a song
    // that was lost.
    ASSERT_EQ(entries.size(), 239u);
    EXPECT_EQ(entries.front().path,
              B + L"/home/kadai/Music/COLLECTION/2003/Various Artists/Wolf's Rain O.S.T/20 - gravity.mp3");
    // The Japanese folder name must come out whole although Load was given the Western page, which
    // has no such characters. The file's text is therefore not read through that page.
    EXPECT_EQ(entries[1].path, B + L"/home/kadai/Music/COLLECTION/2004/Various Artists/"
                                   L"塊魂 サウンドトラック 塊フォルテッシモ魂/06.mp3");
    EXPECT_EQ(entries.back().path, B + L"/home/kadai/Music/COLLECTION/2005/Various Artists/"
                                       L"Dance Dance Revolution with Mario/14 - ほっぴンちょっぴン.mp3");
    // Checks the entries between the three that are spelled out. An information line taken for a
    // song would get the base folder and its own text, as in C:\Lists\#EXTINF, and would not match
    // this beginning.
    for (const Entry& e : entries) {
        // Searching backwards from position 0 can only match at the very start, so the result is 0
        // when the path begins with the prefix and npos otherwise. The rest of a long path is not
        // searched.
        EXPECT_EQ(e.path.rfind(B + L"/home/kadai/Music/", 0), 0u) << testing::PrintToString(e.path);
    }
}

TEST(FixtureTest, AVeryLongLineIsOneEntry) {
    const auto paths = Paths(Load("ezstream-playlist-bad2.txt"));
    // The line of 5000 characters must be neither cut nor split, and the line after it must still
    // be an entry of its own. A reader with a fixed line buffer would give a shorter first path or
    // more than two entries.
    EXPECT_EQ(paths, (std::vector<std::wstring>{B + std::wstring(5000, L'x'), B + L"1.ogg"}));
}

TEST(FixtureTest, APlsSavedAsTxtIsReadLineByLineAsItsNameSays) {
    // The content is a PLS file but the name ends in .txt, so KindOf chooses the plain text
    // reading. Keys, numbers and the section header then have no meaning, and each line becomes a
    // relative path under the base folder.
    const auto paths = Paths(Load("qmpdclient-playlist.txt"));
    // The sum is 1 + 1 + 66 + 1 = 69. Counting from 0, File1 is entry 2 and Title1 entry 3, the
    // group of song 22 takes entries 65 to 67, and the version line is the last, entry 68. The
    // assertion is fatal because these positions are used as indexes below.
    ASSERT_EQ(paths.size(), 69u);  // header, count, 22 x (File, Title, Length), version
    EXPECT_EQ(paths[0], B + L"[playlist]");
    // The line contains a web address but does not begin with one, so it gets the base folder like
    // any other relative line. Recognising "://" anywhere in a line would break this expectation.
    EXPECT_EQ(paths[2], B + L"File1=http://scfire-ntc-aa04.stream.aol.com:80/stream/1074");
    EXPECT_EQ(paths[3], B + L"Title1=(#1 - 373/900) .977 The Hitz Channel - 977MUSIC.COM - The #1 Hit Music "
                            L"Internet Radio Channel");
    EXPECT_EQ(paths[68], B + L"Version=2");
}

TEST(FixtureTest, TitlesOfStreamsAndFileUris) {
    // A local song's title is its file name without folder and extension. Only the last extension
    // goes and the brackets stay: "02 Dabro - Юность (Mikis Remix) [rus dance].mp3" loses just
    // ".mp3".
    const auto vlc = Load("playlistalong-vlc.m3u8");
    ASSERT_FALSE(vlc.empty());
    EXPECT_EQ(vlc[0].title, L"02 Dabro - Юность (Mikis Remix) [rus dance]");
    // For a stream the title is the whole address. Treating it like a file name would cut it at
    // the last slash and at the last dot, leaving only a piece of the host name.
    const auto bass = Load("totem-BassDrive.pls");
    ASSERT_FALSE(bass.empty());
    EXPECT_EQ(bass[0].title, L"http://shouthostdirect16.streams.bassdrive.com:8200");
}

TEST(FixtureTest, NoFixtureIsLeftOut) {
    // Starts with the three files that are not in the table because tests of their own load them.
    // A new test that loads a file outside the table needs its name added here, or this test
    // reports that file as uncovered.
    std::set<std::string> covered = {"clementine-test.m3u", "ezstream-playlist-bad2.txt", "qmpdclient-playlist.txt"};
    for (const Fixture& f : Fixtures()) covered.insert(f.name);
    // The empty name yields the fixture folder itself, so the listing uses the same location as
    // Load.
    std::filesystem::path folder(FixturePath(""));
    // Looks at the folder's direct entries only. A subfolder would appear as one item under its
    // own name and would be reported, but its files would not be visited.
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        // The one file in the folder that is not a playlist, so it has no paths to state.
        if (name == "PROVENANCE.md") continue;
        // Covers one direction only: a file on disk that no expectation names. The opposite case,
        // a table row whose file is missing, is caught in Load, where opening the file fails.
        // Being non-fatal, the check lists every uncovered file in a single run.
        EXPECT_TRUE(covered.count(name)) << name << " has no stated paths";
    }
}

}  // namespace
}  // namespace veltra
