// A component kept in a chunk of its own and loaded when first wanted. Unlike React.lazy, a part
// that has loaded renders in the same pass that asks for it, so a dialog whose chunk was fetched
// ahead (when its screen mounted) opens exactly as a bundled one would.
import { createElement, useEffect, useState, type ComponentType, type ReactNode } from 'react';

export interface OnDemand<P> {
  /** Starts the load once; every call answers the same promise. */
  load: () => Promise<ComponentType<P>>;
  /** The component once loaded, else null. */
  loaded: () => ComponentType<P> | null;
}

export function onDemand<P>(importPart: () => Promise<ComponentType<P>>): OnDemand<P> {
  let component: ComponentType<P> | null = null;
  let pending: Promise<ComponentType<P>> | null = null;
  const load = () => {
    pending ??= importPart().then(
      (loaded) => {
        component = loaded;
        return loaded;
      },
      (error: unknown) => {
        // A failed load may be retried by the next call.
        pending = null;
        throw error;
      },
    );
    return pending;
  };
  return { load, loaded: () => component };
}

/**
 * The part's component once its chunk has loaded, else null. The load starts when `wanted`
 * turns true, or with `ahead` as soon as the caller mounts.
 */
export function useOnDemand<P>(
  part: OnDemand<P>,
  wanted: boolean,
  ahead = false,
): ComponentType<P> | null {
  const [component, setComponent] = useState<{ type: ComponentType<P> } | null>(() => {
    const loaded = part.loaded();
    return loaded ? { type: loaded } : null;
  });
  const start = component === null && (wanted || ahead);
  useEffect(() => {
    if (!start) return;
    let mounted = true;
    part.load().then(
      (type) => {
        if (mounted) setComponent({ type });
      },
      (error: unknown) => console.error('[KORVAN Dedod] A part of the page could not load:', error),
    );
    return () => {
      mounted = false;
    };
  }, [part, start]);
  // Loaded meanwhile by another caller: no need to wait for the effect.
  return component?.type ?? part.loaded();
}

export interface OnDemandPartProps<P> {
  part: OnDemand<P>;
  props: P;
  /** Shown (and loaded) only while true. */
  wanted?: boolean;
  /** Fetch the chunk as soon as this mounts, before it is wanted. */
  ahead?: boolean;
}

/** Renders the part with `props` once its chunk has loaded; nothing before. */
export function OnDemandPart<P extends object>({
  part,
  props,
  wanted = true,
  ahead = false,
}: OnDemandPartProps<P>): ReactNode {
  const type = useOnDemand(part, wanted, ahead);
  // The loaded type is the module's own component, the same object on every render.
  return type && wanted ? createElement(type, props) : null;
}
