// The page's own script. The layout sheet shows the form before any script
// runs; this script takes the user's actions from the start, loads the
// calculation (WebAssembly, or where that cannot run the same C++ compiled
// to JavaScript) and hands the actions to it, and shows any error it meets.
// It runs in every supported browser as written: ES2017 at most.
(function () {
    'use strict';

    var wasmBuild = 'tavrel.wasm';
    var javaScriptBuild = 'tavrel-fallback.js';
    var texts = {
        failed: '页面出错了：',
        cannotLoad: '无法载入计算部分，暂时不能计算。请检查网络连接后刷新页面。',
        cannotRun: '这个浏览器无法运行计算部分，不能计算。请换用较新的浏览器。'
    };

    function byId(id) {
        return document.getElementById(id);
    }

    // Errors: in the error box when it can open, else as a line under the form.

    var notice = byId('notice');

    function say(text) {
        notice.textContent = text;
        notice.hidden = false;
    }

    function describe(error) {
        if (error && error.message)
            return (error.name ? error.name + ': ' : '') + error.message;
        return String(error);
    }

    function report(error) {
        var text = texts.failed + describe(error);
        try {
            errorBox.open(text);
        } catch (boxError) {
            say(text + '（' + describe(boxError) + '）');
        }
    }

    // Runs a handler of the user's action; whatever it meets is shown there.
    // The action failed, so its key or click does nothing more: an Enter
    // would otherwise press the box's button as the box opens.
    function guarded(handler) {
        return function (event) {
            try {
                handler(event);
            } catch (error) {
                if (event && event.cancelable)
                    event.preventDefault();
                report(error);
            }
        };
    }

    // The modal error box: the browser's <dialog> where it has one; where it
    // has not, the same box over a backdrop that takes every click, with the
    // form inert and the focus kept in the box, as the browser's would be.

    var errorBox = (function () {
        var box = byId('errorBox');
        var ok = byId('errorOk');
        var form = byId('Form1');
        var native = typeof box.showModal == 'function' && typeof box.close == 'function';
        var backdrop = null;
        var returnFocus = null;

        function keepFocus(event) {
            if (!box.contains(event.target))
                ok.focus();
        }

        // A press on the backdrop would take the focus from the box.
        function holdFocus(event) {
            event.preventDefault();
            ok.focus();
        }

        function onKey(event) {
            if (event.key == 'Escape' || event.key == 'Esc' || event.key == 'Enter') {
                event.preventDefault();
                close();
            } else if (event.key == 'Tab') {
                // The only control in the box keeps the focus.
                event.preventDefault();
                ok.focus();
            }
        }

        function openFallback() {
            if (backdrop)
                return;
            returnFocus = document.activeElement;
            backdrop = document.createElement('div');
            backdrop.className = 'backdrop';
            backdrop.addEventListener('mousedown', holdFocus);
            document.body.insertBefore(backdrop, box);
            box.classList.add('fallback');
            box.setAttribute('open', '');
            form.setAttribute('aria-hidden', 'true');
            form.setAttribute('inert', '');
            document.addEventListener('focusin', keepFocus, true);
            document.addEventListener('keydown', onKey, true);
            ok.focus();
        }

        function close() {
            if (native) {
                if (box.open)
                    box.close();
                return;
            }
            if (!backdrop)
                return;
            document.removeEventListener('focusin', keepFocus, true);
            document.removeEventListener('keydown', onKey, true);
            backdrop.parentNode.removeChild(backdrop);
            backdrop = null;
            box.classList.remove('fallback');
            box.removeAttribute('open');
            form.removeAttribute('aria-hidden');
            form.removeAttribute('inert');
            if (returnFocus && returnFocus.focus)
                returnFocus.focus();
            returnFocus = null;
        }

        ok.addEventListener('click', guarded(close));
        // A click on the box's text, or behind the box, leaves 确定 with the
        // focus, as a desktop message box does, so that Enter still closes
        // it; a drag over the message still selects it for copying.
        box.addEventListener('click', function (event) {
            var selection = window.getSelection();
            if (event.target != ok && (!selection || selection.isCollapsed))
                ok.focus();
        });

        return {
            open: function (message, title) {
                byId('errorMessage').textContent = message;
                if (title)
                    byId('errorTitle').textContent = title;
                // The result already said leaves the live region: coming back
                // into the tree as the box closes, it would be said again.
                byId('announcement').textContent = '';
                if (native && !box.open)
                    // eslint-disable-next-line tavrel/unsupported-members -- tested for above; the drawn box serves the rest
                    box.showModal();
                else if (!native)
                    openFallback();
            }
        };
    }());

    window.addEventListener('error', function (event) {
        report(event.error || event.message);
    });
    window.addEventListener('unhandledrejection', function (event) {
        // An engine that compiles the module but cannot run it (a feature
        // it lacks) rejects the module's own start: the JavaScript build
        // takes over.
        if (loading == 'wasm' && !calculation && isWebAssemblyFailure(event.reason)) {
            event.preventDefault();
            loadJavaScriptBuild();
            return;
        }
        report(event.reason);
    });

    // The user's actions: to the calculation once it has loaded; before
    // that, the latest request to calculate waits for it.

    var calculation = null;
    var waiting = null;

    function on(id, type, handler) {
        byId(id).addEventListener(type, guarded(handler));
    }

    // An option button's Click comes when it becomes selected. One chosen
    // before the calculation loaded is laid out as it starts.
    on('Option1', 'change', function () {
        if (calculation)
            calculation.fat32Chosen();
    });
    on('Option2', 'change', function () {
        if (calculation)
            calculation.ntfsChosen();
    });
    on('Command1', 'click', function () {
        if (calculation)
            calculation.calculate();
        else
            waiting = function () { calculation.calculate(); };
    });
    on('Text2', 'keydown', function (event) {
        // Keys that end an input method's composition belong to it.
        if (event.isComposing || event.keyCode == 229)
            return;
        // The character the key types; Enter, on keyboards and keypads, a carriage return.
        var code = event.key == 'Enter' ? 13 : Array.from(event.key).length == 1 ? event.key.codePointAt(0) : 0;
        if (calculation) {
            if (code && calculation.inputKeyPress(code))
                event.preventDefault();
        } else if (code == 13) {
            // Enter in a lone text box does nothing of its own: keeping it
            // for the calculation loses nothing.
            event.preventDefault();
            waiting = function () { calculation.inputKeyPress(13); };
        }
    });

    // The decimal separator of the browser's language. A language Intl
    // refuses ("C", "", a POSIX name) falls back to the browser's default
    // format, and that to the full stop.
    function separatorOf(format) {
        if (typeof format.formatToParts == 'function') {
            var parts = format.formatToParts(1.5);
            for (var i = 0; i < parts.length; ++i) {
                if (parts[i].type == 'decimal')
                    return parts[i].value;
            }
            return '';
        }
        // One and a half, written: the separator lies between the digits.
        var written = format.format(1.5);
        return written.slice(1, -1);
    }

    function decimalSeparator() {
        if (typeof Intl != 'object' || typeof Intl.NumberFormat != 'function')
            return '.';
        // "de_DE.UTF-8" is a POSIX name for de-DE.
        var language = String(navigator.language || '').split(/[.@]/)[0].replace(/_/g, '-');
        var languages = language ? [language, undefined] : [undefined];
        for (var i = 0; i < languages.length; ++i) {
            try {
                return separatorOf(new Intl.NumberFormat(languages[i]));
            } catch (refused) {
                // The next one.
            }
        }
        return '.';
    }

    // The factor where the browser cannot compute it in the sheet: the
    // page's font over the design font, at least 1, shrunk to the viewport.
    function followThePageFont() {
        var form = byId('Form1');
        var designFont = 12;
        var designWidth = parseFloat(getComputedStyle(form).getPropertyValue('--design-width'));
        var pageFont = parseFloat(getComputedStyle(document.documentElement).fontSize);
        var width = document.documentElement.clientWidth;
        var font = designFont * Math.min(Math.max(1, pageFont / designFont), width / designWidth) + 'px';
        form.style.fontSize = font;
        byId('errorBox').style.fontSize = font;
    }
    if (!(window.CSS && CSS.supports && CSS.supports('width', 'min(1px, 2px)'))) {
        followThePageFont();
        window.addEventListener('resize', guarded(followThePageFont));
    }

    // Loading: the WebAssembly build where the browser can compile
    // WebAssembly under the page's policy and its script came, otherwise
    // the JavaScript build.

    var loading = 'none';

    var moduleScript = 'tavrel.js';

    // Compiles the smallest module, its header: a browser whose policy
    // refuses WebAssembly refuses this too.
    function canRunWebAssembly() {
        try {
            return typeof WebAssembly == 'object' &&
                new WebAssembly.Module(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])) instanceof WebAssembly.Module;
        } catch (refused) {
            return false;
        }
    }

    function isWebAssemblyFailure(error) {
        return typeof WebAssembly == 'object' && error &&
            (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError);
    }

    function loadScript(name, onload) {
        var script = document.createElement('script');
        script.src = name;
        script.onload = onload;
        script.onerror = function () {
            say(texts.cannotLoad);
        };
        document.head.appendChild(script);
    }

    function loadJavaScriptBuild() {
        loading = 'javascript';
        // The last way to calculate: where it fails too, the page says so.
        loadScript(javaScriptBuild, function () {
            try {
                window.tavrelFallback({});
            } catch (error) {
                say(texts.cannotRun + '（' + describe(error) + '）');
            }
        });
        keepForOffline(javaScriptBuild);
    }

    // The module and its script arrive side by side; the module starts once
    // both are in.
    function loadWebAssemblyBuild() {
        loading = 'wasm';
        var bytes = null;
        var scriptIn = false;
        function startWhenBothAreIn() {
            if (bytes && scriptIn)
                window.tavrelWasm({wasm: bytes});
        }
        fetch(wasmBuild).then(function (response) {
            if (!response.ok)
                throw new Error(wasmBuild + ': HTTP ' + response.status);
            return response.arrayBuffer();
        }).then(function (received) {
            bytes = received;
            startWhenBothAreIn();
        }, function () {
            say(texts.cannotLoad);
        });
        loadScript(moduleScript, guarded(function () {
            scriptIn = true;
            startWhenBothAreIn();
        }));
    }

    function start() {
        if (canRunWebAssembly())
            loadWebAssemblyBuild();
        else
            loadJavaScriptBuild();
    }

    // The calculation is fetched once the form has been painted, so that on
    // a slow connection it does not hold back the form's first showing.
    // Browsers that do not paint a hidden page start it after a moment.
    function afterFirstPaint(then) {
        var started = false;
        function once() {
            if (!started) {
                started = true;
                then();
            }
        }
        requestAnimationFrame(function () {
            setTimeout(once, 0);
        });
        setTimeout(once, 500);
    }

    // The offline copy. The worker keeps the JavaScript build only for
    // browsers that load it, as it passes through the worker. A page the
    // worker did not serve yet (the first visit, or a new release's worker
    // taking over) fetches it once through the worker when it does.
    function keepForOffline(name) {
        if (!('serviceWorker' in navigator))
            return;
        // eslint-disable-next-line compat/compat -- tested for above
        navigator.serviceWorker.addEventListener('controllerchange', function () {
            fetch(name).catch(function () {
                // Offline already: the next online visit keeps it.
            });
        });
    }

    if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('sw.js').catch(function () {
            // Without the worker the page still works, online.
        });
    }

    // What the calculation, once started, uses of the page.
    window.tavrelPage = {
        connect: function (entryPoints) {
            calculation = entryPoints;
            var request = waiting;
            waiting = null;
            document.documentElement.classList.add('ready');
            performance.mark('tavrel-ready');
            if (request)
                guarded(request)();
        },
        announce: function (text) {
            // A new text node each time, so that the same result twice is said twice.
            byId('announcement').textContent = text;
        },
        showError: function (message, title) {
            errorBox.open(message, title);
        },
        decimalSeparator: decimalSeparator
    };

    afterFirstPaint(guarded(start));
}());
