// The page's side of the bridge, injected before any page script runs. Calls go to the native
// side as JSON text and come back as an envelope {ok, value} or {ok: false, error}; a failure
// rejects with the error text as a plain string. The program names the page global and the
// message channel; they are the arguments of this function.
((pageGlobal, channelName) => {
  if (window[pageGlobal]) return;
  const channel = window.webkit.messageHandlers[channelName];
  const listeners = new Map();
  let nextListenerId = 1;

  async function invoke(cmd, args = {}) {
    const reply = await channel.postMessage(
      JSON.stringify({ cmd, args, topFrame: window === window.top }),
    );
    const envelope = JSON.parse(reply);
    if (envelope.ok) return envelope.value;
    throw envelope.error;
  }

  async function unlisten(event, eventId) {
    listeners.delete(eventId);
    await invoke('plugin:event|unlisten', { event, eventId });
  }

  async function listen(event, handler) {
    const id = nextListenerId++;
    listeners.set(id, { event, handler });
    await invoke('plugin:event|listen', { event, handler: id });
    return () => unlisten(event, id);
  }

  // Called by the native side for every event.
  function dispatch(event, payload) {
    for (const [id, listener] of listeners) {
      if (listener.event === event) listener.handler({ event, id, payload });
    }
  }

  Object.defineProperty(window, pageGlobal, {
    value: Object.freeze({ invoke, listen, unlisten, dispatch }),
  });
})
