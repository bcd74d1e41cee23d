// The order of one engine frame, written down once. Engine::runFrame follows it; the
// lifecycle test records it.
//
//  1. Input      Input is polled: key edges cleared, queued and scripted input applied; services' beginFrame.
//  2. Start      Components created since the last frame (active and enabled) get Start.
//  3. Physics    As many fixed steps of 0.02 s of game time as the scaled time owes (at most
//                Time::kMaxStepsPerFrame): FixedUpdate of every component, then each service's
//                fixedStep (the physics step and its trigger events). None at time scale 0.
//                A script's timed key is applied just before the step whose end it falls in, or
//                after the steps when it falls in the rest of the frame, so that the steps see
//                the same keys at any frame length; frame-numbered events and clicks stay in 1.
//  4. Update     Update of every active component.
//  5. Deferred   Sequences whose wait is over resume; then timed calls that fell due run.
//  6. Late       LateUpdate of every active component.
//  7. EndFrame   Destroyed objects are deleted; a scene load asked for during the frame happens;
//                services' endFrame.
//  8. Render     Services render (3D, then UI) and present.
#pragma once

namespace eng {

enum class FramePhase { Input, Start, Physics, Update, Deferred, Late, EndFrame, Render };

}  // namespace eng
