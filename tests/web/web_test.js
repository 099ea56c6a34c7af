// make test-web: the editor's page in headless Chromium, held to the
// headless runner. The demo tour and the end-to-end cases below play their
// event scripts in the page; the trace comes from the browser's console,
// the files from drive C: afterwards, the screenshots are compared pixel
// for pixel.
//
// Usage: node web_test.js BUILD_DIR [NAME_FILTER]
'use strict';
const fs = require('fs');
const path = require('path');
const assert = require('assert');
const {execFileSync} = require('child_process');
const S = require('./web_support');

const REPO = path.resolve(__dirname, '../..');
const CASES = path.join(REPO, 'tests/e2e/cases');

// The end-to-end cases that play in the page as they are: those that need
// a program started (a POSIX helper), a changed editor file, settings of
// their own or the native paths are left to the native runs.
const E2E_CASES = [
  'call_without_file', 'comments_boxes_end', 'compare_file_bytes', 'compare_menu_branch',
  'compare_point_counter', 'compare_temp_not_taken', 'esc_no', 'esc_yes', 'file_ask_cancel',
  'file_ask_open', 'file_create', 'file_create_refused', 'file_open_existing',
  'file_open_missing', 'file_select_cancelled', 'file_select_chosen', 'file_size_closed',
  'find_across_border', 'find_found', 'find_not_found', 'find_string', 'jumps_any_case',
  'list_file_empty', 'list_file_missing_file', 'list_file_missing_label', 'list_file_units',
  'menu_keys', 'menu_mouse', 'missing_label', 'past_last_line', 'point_counter', 'read_values',
  'records_close_drop', 'records_close_save', 'records_edit_byte', 'records_list_field',
  'records_step_mouse', 'run_program_missing', 'status_lines', 'version_question_no',
  'version_question_yes', 'write_fill', 'write_prompted', 'write_widths', 'zero_byte_name',
  'armory_left_unchanged', 'checksum_left_unchanged', 'demo_hero_viewed', 'demo_left_untouched',
  'no_mouse', 'title_host_letters', 'start_no_package',
];

// The examples' tours (tests/e2e/examples) whose helpers, if any, they do
// not reach: held to their cases and to the native run's screenshots.
const EXAMPLES = ['roster', 'armory', 'wad'];

const build = path.resolve(process.argv[2] || 'build');
const filter = process.argv[3] || '';
const work = S.tempFolder('test');
let passed = 0, failed = 0;

async function check(name, body) {
  if (filter && !name.includes(filter)) return;
  try {
    await body();
    ++passed;
    console.log('ok   ' + name);
  } catch (error) {
    ++failed;
    console.log('FAIL ' + name + '\n     ' + String(error.stack || error).split('\n').join('\n     '));
  }
}

// A case folder of tests/e2e (see its README): its own files, and those
// that its sources file names elsewhere in the tree or the build.
function readCase(folder) {
  const read = name => {
    const file = path.join(folder, name);
    return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
  };
  const words = text => (text || '').split('\n').map(l => l.trim()).filter(l => l && l[0] !== '#');
  const c = {
    script: path.join(folder, 'script.txt'),
    events: read('events.txt') || '',
    trace: (read('trace.txt') || '').split('\n').filter(l => l),
    exit: Number((read('exit') || '0').trim()),
    packArgs: words(read('pack-args')).join(' ').split(/\s+/).filter(w => w),
    env: {},
    files: S.readTree(path.join(folder, 'files')),
    expect: S.readTree(path.join(folder, 'expect')),
    absent: words(read('absent')),
    bare: words(read('editor')).join() === 'runner',
  };
  for (const line of words(read('env'))) {
    const at = line.indexOf('=');
    c.env[line.slice(0, at)] = line.slice(at + 1);
  }
  for (const line of words(read('sources'))) {
    const [name, from, how] = line.split(/\s+/);
    let source = from.startsWith('$BUILD/') ? path.join(build, from.slice(7)) : path.join(REPO, from);
    if (how === 'list') {
      const converted = path.join(work, 'converted.lst');
      execFileSync(path.join(build, 'halvane-pack'), ['list', source, '-o', converted]);
      source = converted;
    }
    if (name === 'script.txt') c.script = source;
    else if (name === 'events.txt') c.events = fs.readFileSync(source, 'utf8');
    else if (name.startsWith('files/')) c.files[name.slice(6)] = fs.readFileSync(source);
    else if (name.startsWith('expect/')) c.expect[name.slice(7)] = fs.readFileSync(source);
  }
  return c;
}

// The demo's files as examples/run-demo.sh lays them out.
function demoFiles() {
  return {
    'HERO.SAV': fs.readFileSync(path.join(REPO, 'examples/sample/HERO.SAV')),
    'LISTS/ITEMS.LST': fs.readFileSync(path.join(REPO, 'examples/lists/ITEMS.LST')),
    'TOOLS/DOUBLE': fs.readFileSync(path.join(REPO, 'examples/tools/DOUBLE')),
  };
}

function samePictures(web, native, names) {
  for (const name of names) {
    assert.ok(native[name], 'the native run wrote no ' + name);
    assert.ok(web[name], 'the page wrote no ' + name);
    const difference = S.pictureDifference(S.decodePng(web[name]), S.decodePng(native[name]));
    assert.strictEqual(difference, null, name + ': ' + difference);
  }
}

function packed(name, script, args = []) {
  const html = path.join(work, name + '.html');
  S.packWeb(build, script, html, args);
  return html;
}

async function main() {
  const browser = await S.launch();
  const demoScript = path.join(REPO, 'examples/demo.txt');
  const demoEvents = fs.readFileSync(path.join(REPO, 'examples/demo-events.txt'), 'utf8');
  const demoHtml = packed('demo', demoScript);
  // The native reference has no helper: in the page a program is never
  // started, which is how a missing one fails.
  const nativeFiles = demoFiles();
  delete nativeFiles['TOOLS/DOUBLE'];

  await check('first box on the canvas, at a whole scale', async () => {
    const native = S.runNative(build, {
      script: demoScript, files: nativeFiles,
      events: 'await box Information\nwait 500\nshot first.png\n'});
    const {page, seen} = await S.openPage(browser, demoHtml, {width: 1400, height: 1100});
    await page.evaluate(title => {
      window.halvane.start({trace: true, files: {}, env: {HALVANE_TITLE: title}});
    }, S.TITLE);
    await page.waitForFunction(() => window.halvane.page.trace.some(l => l.startsWith('box Information')));
    await new Promise(resolve => setTimeout(resolve, 300));
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const rgba = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
      return {rgba: Array.from(rgba), width: canvas.style.width, height: canvas.style.height};
    });
    await page.close();
    assert.deepStrictEqual(seen.errors, []);
    assert.strictEqual(shown.width, '1280px');
    assert.strictEqual(shown.height, '960px');
    const rgb = Buffer.alloc(640 * 480 * 3);
    for (let i = 0; i < 640 * 480; ++i)
      for (let k = 0; k < 3; ++k) rgb[i * 3 + k] = shown.rgba[i * 4 + k];
    const difference =
        S.pictureDifference({width: 640, height: 480, rgb}, S.decodePng(native.shots['first.png']));
    // HALVANE_WEB_KEEP=FOLDER keeps both pictures of a failed comparison.
    if (difference && process.env.HALVANE_WEB_KEEP) {
      const keep = process.env.HALVANE_WEB_KEEP;
      fs.writeFileSync(path.join(keep, 'native.png'), native.shots['first.png']);
      fs.writeFileSync(path.join(keep, 'canvas.rgb'), rgb);
    }
    assert.strictEqual(difference, null);
  });

  await check('demo tour', async () => {
    const native = S.runNative(build, {script: demoScript, events: demoEvents, files: nativeFiles});
    const web = await S.runWeb(browser, demoHtml, {events: demoEvents, files: demoFiles()});
    assert.deepStrictEqual(web.errors, []);
    assert.deepStrictEqual(web.trace, native.trace);
    assert.ok(web.trace.includes('box Error: DOS error nr: 2 when run the external program: ' +
                                 'TOOLS\\DOUBLE.EXE'), 'the helper is not refused as missing');
    assert.strictEqual(web.exit, native.exit);
    delete web.files['TOOLS/DOUBLE'];
    assert.deepStrictEqual(web.files, native.files);
    samePictures(web.shots, native.shots, Object.keys(native.shots));
    assert.ok(Object.keys(native.shots).length >= 7);
    // Without a folder every changed file and its backup are offered.
    assert.deepStrictEqual(Object.keys(web.offered).sort(), ['HERO.BAK', 'HERO.SAV']);
    assert.deepStrictEqual(web.offered['HERO.SAV'], native.files['HERO.SAV']);
  });

  await check('demo tour in a given folder', async () => {
    const web = await S.runWeb(browser, demoHtml, {events: demoEvents, files: demoFiles(),
                                                   folder: true});
    const native = S.runNative(build, {script: demoScript, events: demoEvents, files: nativeFiles});
    assert.deepStrictEqual(web.errors, []);
    // The folder ends as drive C: does: the save changed, its backup beside
    // it, none of the runner's own temporaries, nothing offered.
    const expected = Object.assign({}, native.files, {'TOOLS/DOUBLE': demoFiles()['TOOLS/DOUBLE']});
    assert.deepStrictEqual(web.folder, expected);
    assert.deepStrictEqual(web.offered, {});
  });

  await check('closing the tab asks only with a changed record', async () => {
    const {page, seen} = await S.openPage(browser, demoHtml);
    await page.evaluate(files => { window.halvane.start({trace: true, files}); },
                        {'HERO.SAV': fs.readFileSync(path.join(REPO, 'examples/sample/HERO.SAV'))
                                         .toString('base64')});
    const reach = text => page.waitForFunction(
        t => window.halvane.page.trace.some(l => l.startsWith(t)), {}, text);
    await reach('box Information');
    await page.keyboard.press('Enter');
    await reach('list Save-game editor');
    await page.keyboard.press('Enter');
    await reach('records Hero of Demo Quest');
    assert.strictEqual(await page.evaluate(() => window.halvane.page.guarded), false);
    await page.keyboard.press('ArrowRight');  // steps the level
    await page.waitForFunction(() => window.halvane.page.guarded);
    let asked = null;
    page.once('dialog', async dialog => { asked = dialog.type(); await dialog.dismiss(); });
    await page.close({runBeforeUnload: true});
    await new Promise(resolve => setTimeout(resolve, 500));
    assert.strictEqual(asked, 'beforeunload');
    assert.ok(!page.isClosed(), 'the tab closed although the player stayed');
    assert.deepStrictEqual(seen.errors, []);
    await page.close();
  });

  await check('the mouse and the wheel from the page', async () => {
    const {page, seen} = await S.openPage(browser, demoHtml, {width: 1400, height: 1100});
    await page.evaluate(files => { window.halvane.start({files}); },
                        {'HERO.SAV': fs.readFileSync(path.join(REPO, 'examples/sample/HERO.SAV'))
                                         .toString('base64')});
    const reach = text => page.waitForFunction(
        t => window.halvane.page.trace.some(l => l.startsWith(t)), {}, text);
    // A picture pixel's middle on the page, the canvas at scale 2.
    const rect = await page.$eval('#screen', c => {
      const r = c.getBoundingClientRect();
      return {left: r.left, top: r.top};
    });
    const at = (x, y) => [rect.left + 2 * x + 1, rect.top + 2 * y + 1];
    await reach('box Information');
    await page.mouse.move(...at(322, 293));  // over the box's OK
    await page.mouse.down();
    await page.mouse.up();
    await reach('list Save-game editor');
    await page.mouse.move(...at(630, 470));
    await page.mouse.wheel({deltaY: 100});  // one notch down the menu
    await new Promise(resolve => setTimeout(resolve, 200));
    await page.keyboard.press('Enter');
    // Enter alone would take the first item.
    await reach('answer: Find the gold');
    assert.deepStrictEqual(seen.errors, []);
    await page.close();
  });

  await check('a touch is a click of the left button', async () => {
    const {page, seen} = await S.openPage(browser, demoHtml,
                                          {width: 700, height: 560, hasTouch: true});
    await page.evaluate(() => { window.halvane.start({files: {}}); });
    await page.waitForFunction(() => window.halvane.page.trace.some(l => l.startsWith('box ')));
    const rect = await page.$eval('#screen', c => c.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(rect.left + 322, rect.top + 293);  // the box's OK, scale 1
    await page.waitForFunction(() => window.halvane.page.trace.includes('answer: ok'));
    assert.deepStrictEqual(seen.errors, []);
    await page.close();
  });

  await check('picked files: typed keys edit, the save and its backup are offered', async () => {
    const {page, seen} = await S.openPage(browser, demoHtml);
    const hero = path.join(work, 'HERO.SAV');
    fs.copyFileSync(path.join(REPO, 'examples/sample/HERO.SAV'), hero);
    await (await page.$('#file-input')).uploadFile(hero);
    const reach = text => page.waitForFunction(
        t => window.halvane.page.trace.some(l => l.startsWith(t)), {}, text);
    await reach('box Information');
    await page.keyboard.press('Enter');
    await reach('list Save-game editor');
    await page.keyboard.press('Enter');
    await reach('records Hero of Demo Quest');
    await page.keyboard.press('ArrowRight');  // the level steps from 7 to 8
    await page.keyboard.press('s');
    await reach('window: Create backup');
    await page.waitForFunction(() => window.halvane.files.offered.size === 2);
    const offered = await page.evaluate(() => Object.fromEntries(
        [...window.halvane.files.offered].map(([k, v]) => [k, Array.from(v)])));
    const original = fs.readFileSync(hero);
    assert.deepStrictEqual(offered['HERO.BAK'], Array.from(original));
    const changed = Array.from(original);
    const level = changed.findIndex((b, i) => b === 7 && offered['HERO.SAV'][i] === 8);
    assert.ok(level >= 0, 'the level byte did not step');
    changed[level] = 8;
    assert.deepStrictEqual(offered['HERO.SAV'], changed);
    const links = await page.$$eval('#offered a', as => as.map(a => a.download).sort());
    assert.deepStrictEqual(links, ['HERO.BAK', 'HERO.SAV']);
    assert.deepStrictEqual(seen.errors, []);
    await page.close();
  });

  for (const name of E2E_CASES) {
    await check('e2e ' + name, async () => {
      const c = readCase(path.join(CASES, name));
      // A case of the bare runner opens the page no script was packed into.
      const html = c.bare ? path.join(build, 'halvane-web.html') : packed(name, c.script, c.packArgs);
      const web = await S.runWeb(browser, html, {events: c.events, files: c.files, env: c.env});
      assert.deepStrictEqual(web.errors, []);
      const trace = web.trace.map(l => l.replace('[' + S.TITLE + ']', '[$EDITOR]'));
      assert.deepStrictEqual(trace, c.trace);
      assert.strictEqual(web.exit, c.exit);
      for (const [rel, bytes] of Object.entries(c.expect))
        assert.deepStrictEqual(web.files[rel], bytes, rel + ' differs');
      for (const rel of c.absent) {
        assert.ok(!(rel in web.files), rel + ' is left in the folder');
        assert.ok(!web.temp.includes(rel), rel + ' is left in TEMP');
      }
    });
  }

  for (const name of EXAMPLES) {
    await check('example tour ' + name, async () => {
      const c = readCase(path.join(REPO, 'tests/e2e/examples', name));
      const html = packed(name, c.script, c.packArgs);
      const web = await S.runWeb(browser, html, {events: c.events, files: c.files});
      const native = S.runNative(build, {script: c.script, events: c.events, files: c.files});
      assert.deepStrictEqual(web.errors, []);
      assert.deepStrictEqual(web.trace.map(l => l.replace('[' + S.TITLE + ']', '[$EDITOR]')),
                             c.trace);
      assert.deepStrictEqual(web.trace, native.trace);
      assert.strictEqual(web.exit, c.exit);
      for (const [rel, bytes] of Object.entries(c.expect))
        assert.deepStrictEqual(web.files[rel], bytes, rel + ' differs');
      assert.deepStrictEqual(web.files, native.files);
      assert.ok(Object.keys(native.shots).length > 0, 'the tour takes no screenshot');
      samePictures(web.shots, native.shots, Object.keys(native.shots));
    });
  }

  await browser.close();
  fs.rmSync(work, {recursive: true, force: true});
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
